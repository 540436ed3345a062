#!/usr/bin/env python3
"""Wine server requests of a program's start, from a request trace of the Wine server.

Every window, property, paint and registry call a Wine program makes that the server must
answer is a request through a pipe, answered by another process: its cost is the round trip,
and the number of requests is what a program can change. Reads the trace of a server started
with "wineserver -f -d1" while StartupBench ran, and prints, for each program named, the
requests of its main thread up to its message loop (its first get_message), by kind. The
"display checks" are the three requests (get_process_winstation, set_user_object_info,
enum_key) Wine makes each time it checks that its cached list of monitors is current.

With --steps, reads instead one start of Versilo.exe whose relay trace (WINEDEBUG=+relay)
went to the same file as the server's request trace, so that each request stands between
the program's calls around it, and prints its main thread's requests by start step (the
program's "Versilo start: ..." marks; a step ends at its mark) with the calls of the
program's own modules (found in BIN) that made the most of them.

Usage: startup-requests.py TRACE PROGRAM.exe...
       startup-requests.py --steps COMBINED_TRACE BIN
"""
import collections
import os
import re
import struct
import sys

REQUEST = re.compile(r'^([0-9a-f]{4}): ([a-z_]+)\( ')
REPLY = re.compile(r'^([0-9a-f]{4}): ([a-z_]+)\(\) = \S+ \{ (.*)')
DISPLAY_CHECK = ('get_process_winstation', 'set_user_object_info', 'enum_key')


def main_thread_requests(lines, program):
    """Kinds of the requests of the first process of PROGRAM, its main thread, up to its loop."""
    pid = tid = None
    asker = None
    for line in lines:
        if pid is None:
            m = REQUEST.match(line)
            if m and m.group(2) == 'new_process' and ('\\' + program.lower()) in line.lower():
                asker = m.group(1)
                continue
            r = REPLY.match(line)
            if asker and r and r.group(1) == asker and r.group(2) == 'new_process':
                pid = re.search(r'pid=([0-9a-f]+)', r.group(3)).group(1)
            continue
        if tid is None:
            r = REPLY.match(line)
            if r and r.group(2) == 'init_first_thread' and re.search(r'\bpid=' + pid + r'\b', r.group(3)):
                tid = r.group(1)
                kinds = []
            continue
        m = REQUEST.match(line)
        if m and m.group(1) == tid:
            if m.group(2) == 'get_message':
                return kinds
            kinds.append(m.group(2))
    return kinds if tid else None


OWN_MODULES = ('Versilo.exe', 'VoView.dll', 'VoUtil.dll', 'RyTxtUtl.dll')


def image_range(path):
    """The preferred base and the size of a PE image."""
    with open(path, 'rb') as f:
        data = f.read(4096)
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    optional = pe + 24
    magic = struct.unpack_from('<H', data, optional)[0]
    base = struct.unpack_from('<Q', data, optional + 24)[0] if magic == 0x20b else \
        struct.unpack_from('<I', data, optional + 28)[0]
    return base, struct.unpack_from('<I', data, optional + 56)[0]


def steps_of(lines, bin_dir):
    """Requests and display checks of the program's main thread by step, and their callers."""
    ranges = {name: image_range(os.path.join(bin_dir, name)) for name in OWN_MODULES}
    tid = None
    for line in lines:
        m = re.match(r'^([0-9a-f]{4}):Call PE DLL \(.*L"VoUtil\.dll"', line)
        if m:
            tid = m.group(1)
            break
    if tid is None:
        return None
    # Where the loader put the DLLs (the executable stays at its preferred base).
    for line in lines:
        m = re.match('^' + tid + r':Call PE DLL \(proc=\w+,module=(\w+) L"([^"]+)",reason=PROCESS_ATTACH', line)
        if m and m.group(2) in ranges:
            ranges[m.group(2)] = (int(m.group(1), 16), ranges[m.group(2)][1])

    def own(address):
        return any(base <= address < base + size for base, size in ranges.values())

    def pop_to(name):
        """Ends the innermost open call of that name and every call inside it."""
        names = [f[0] for f in stack]
        if name in names:
            del stack[len(names) - 1 - names[::-1].index(name):]

    call = re.compile('^' + tid + r':Call ([\w.]+)\((.*)\) ret=([0-9a-f]+)$')
    window_proc = re.compile('^' + tid + r':(Call|Ret ) window proc ')
    ret = re.compile('^' + tid + r':Ret  ([\w.]+)\(\)')
    mark = re.compile(r'"Versilo start: (.*?)\\n"')
    stack, steps = [], []

    def new_step():
        return {'requests': 0, 'checks': 0, 'by': collections.Counter()}

    current = new_step()
    for line in lines:
        if not line.startswith(tid):
            continue
        line = line.rstrip('\n')
        m = call.match(line)
        if m:
            stack.append((m.group(1), int(m.group(3), 16), m.group(2)))
            if m.group(1).endswith('OutputDebugStringA'):
                name = mark.search(m.group(2))
                if name:
                    steps.append((name.group(1), current))
                    current = new_step()
            continue
        m = window_proc.match(line)
        if m:
            if m.group(1) == 'Call':
                stack.append(('window proc', 0, ''))
            else:
                pop_to('window proc')
            continue
        m = ret.match(line)
        if m:
            pop_to(m.group(1))
            continue
        m = REQUEST.match(line)
        if m:
            if m.group(2) == 'get_message':
                break
            caller = next((f for f in reversed(stack) if own(f[1])), None)
            if caller is None:
                who = '(the loader and the libraries\' own start-up)'
            else:
                cls = re.search(r'"([^"]*)"', caller[2]) if 'CreateWindowEx' in caller[0] else None
                who = caller[0] + (' ' + cls.group(1) if cls else '')
            current['requests'] += 1
            current['by'][who] += 1
            if m.group(2) == DISPLAY_CHECK[0]:
                current['checks'] += 1
    steps.append(('first get_message', current))
    return steps


def print_steps(path, bin_dir):
    with open(path, errors='replace') as trace:
        steps = steps_of(trace.readlines(), bin_dir)
    if not steps:
        sys.exit(f'{path}: no start of Versilo.exe with a relay trace')
    print('Versilo.exe: server requests of its main thread by start step (each up to its mark), '
          'display checks among them, and the calls of its own code that made the most:')
    total = 0
    for name, step in steps:
        total += step['requests']
        print(f"  {step['requests']:6d} requests, {step['checks']:4d} display checks  up to: {name}")
        for who, n in step['by'].most_common(4):
            print(f'         {n:6d}  {who}')
    print(f'  {total:6d} requests in all up to the message loop')


def main():
    if len(sys.argv) == 4 and sys.argv[1] == '--steps':
        print_steps(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], errors='replace') as trace:
        lines = trace.readlines()
    for program in sys.argv[2:]:
        kinds = main_thread_requests(lines, program)
        if kinds is None:
            print(f'{program}: not started in the trace')
            continue
        counts = collections.Counter(kinds)
        checks = counts['get_process_winstation']
        print(f'{program}: {len(kinds)} server requests before its message loop, '
              f'{checks} display checks ({3 * checks} requests)')
        for kind, n in [(k, c) for k, c in counts.most_common() if k not in DISPLAY_CHECK][:8]:
            print(f"  {n:6d}  {kind}")


if __name__ == '__main__':
    main()
