// Icons added to an image list as their colour and mask bitmaps.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Adds icon to list from its colour and mask bitmaps in one ImageList_Add; the image is the
// one ImageList_AddIcon would make. ImageList_AddIcon draws the icon into the list, which
// under Wine costs some milliseconds an icon, and the commentary pane makes its buttons'
// images before the first paint. The index of the new image, or -1.
int AddIconImage(HIMAGELIST list, HICON icon);

// Adds the icon resources ids[0..count) of module to list, in that order, each as the image
// AddIconImage makes of the icon LoadImage gives at the list's image size. Icons whose
// resource holds that size as an uncompressed 32-bit image are copied from the resource
// into one strip and added by one ImageList_Add: loading each icon and asking for its
// bitmaps costs the window system a round trip per call. Any other icon is loaded and added
// on its own. The number of images added: count when every icon was found.
int AddIconResources(HIMAGELIST list, HMODULE module, const UINT* ids, int count);
