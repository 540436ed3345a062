// ItemMeasurer: cached and full measurement of items through the item server.
#include "ItemMeasurer.h"
#include <algorithm>
#include <climits>
#include <exception>
#include "Handles.h"

// The measurer's DC is made at the first measurement and kept; if CreateCompatibleDC fails, dc_
// stays null, nothing is saved, and the server is handed a null DC.
ItemMeasurer::Measuring::Measuring(ItemMeasurer& measurer) {
    if (!measurer.dc_) measurer.dc_.Reset(::CreateCompatibleDC(nullptr));
    dc_ = measurer.dc_.Get();
    if (!dc_) return;
    // Saving before the font is selected lets the destructor's RestoreDC undo both the font
    // selection and whatever the server changed; if SaveDC fails, saved_ is 0 and nothing is
    // restored.
    saved_ = ::SaveDC(dc_);
    if (measurer.font_) ::SelectObject(dc_, measurer.font_);
}

ItemMeasurer::Measuring::~Measuring() {
    if (dc_ && saved_) ::RestoreDC(dc_, saved_);
}

// With 0 units per item the array gets count entries and the cache none; otherwise the cache gets
// at most kCacheSize slots and the array is emptied, e.g. count 2000 with 3 units gives 512 slots
// and no array.
bool ItemMeasurer::Reset(int count, int unitsPerItem) {
    count_ = std::max(count, 0);
    unitsPerItem_ = unitsPerItem;
    if (unitsPerItem_ == 0 && count_ > kMaxMeasuredItems) {
        count_ = 0;
        cache_.Reset(0);
        perItem_.clear();
        return false;
    }
    try {
        cache_.Reset(unitsPerItem_ != 0 ? std::min(count_, kCacheSize) : 0);
        perItem_.assign(unitsPerItem_ == 0 ? static_cast<size_t>(count_) : 0, 0u);
    } catch (const std::exception&) {  // bad_alloc or length_error for a huge count
        // count_ is 0 after a failure, so every range check then rejects all items.
        count_ = 0;
        cache_.Reset(0);
        perItem_.clear();
        return false;
    }
    return true;
}

int ItemMeasurer::MeasureAll(int width) {
    if (unitsPerItem_ != 0) return 0;
    long long total = 0;
    for (int i = 0; i < count_; ++i) {
        Measuring dc(*this);
        int units = 0, height = 0;
        server_->MeasureItem(dc.Get(), i, width, &units, &height);
        // Clamping keeps each value inside its 16-bit half: 70000 units are stored as 65535, and
        // the clamped value is what the total adds.
        units = std::min(std::max(units, 0), 0xFFFF);
        height = std::min(std::max(height, 0), 0xFFFF);
        perItem_[static_cast<size_t>(i)] = static_cast<uint32_t>(units) | (static_cast<uint32_t>(height) << 16);
        total += units;
    }
    // kMaxMeasuredItems items at 65535 units each overflow int, hence the long long sum capped at
    // INT_MAX.
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

int ItemMeasurer::ItemHeight(int item, int width) {
    if (item < 0 || item >= count_) return 0;  // nothing is measured for items that do not exist
    // Width is ignored here; the height is the one stored by the last MeasureAll.
    if (unitsPerItem_ == 0) return static_cast<int>(perItem_[static_cast<size_t>(item)] >> 16);
    int height = 0;
    // The cache is keyed by item alone, so a hit answers the height stored at whatever width it
    // was measured.
    if (cache_.Lookup(item, &height)) return height;
    int units = 0;
    Measuring dc(*this);
    server_->MeasureItem(dc.Get(), item, width, &units, &height);
    height = std::max(height, 0);
    cache_.Store(item, height);
    return height;
}

void ItemMeasurer::MeasurePageItem(int item, int width, int* units, int* height) {
    *units = 0;
    *height = 0;
    if (item < 0 || item >= count_) return;
    if (unitsPerItem_ == 0) {
        const uint32_t entry = perItem_[static_cast<size_t>(item)];
        *units = static_cast<int>(entry & 0xFFFF);
        *height = static_cast<int>(entry >> 16);
        return;
    }
    Measuring dc(*this);
    server_->MeasureItem(dc.Get(), item, width, units, height);
    *height = std::max(*height, 0);
    *units = std::max(*units, 0);
}

void ItemMeasurer::UnitOffsets(int item, int width, int unitCount, int* offsets) {
    // Leaves offsets untouched for an item out of range or no units.
    if (item < 0 || item >= count_ || unitCount <= 0) return;
    Measuring dc(*this);
    server_->GetUnitOffsets(dc.Get(), item, width, unitCount, offsets);
}
