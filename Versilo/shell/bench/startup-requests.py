#!/usr/bin/env python3
"""Wine server requests of a program's start, from a request trace of the Wine server.

Every window, property, paint and registry call a Wine program makes that the server must
answer is a request through a pipe, answered by another process: its cost is the round trip,
and the number of requests is what a program can change. Reads the trace of a server started
with "wineserver -f -d1" while StartupBench ran, and prints, for each program named, the
requests of its main thread up to its message loop (its first get_message), by kind. The
"display checks" are the three requests (get_process_winstation, set_user_object_info,
enum_key) Wine makes each time it checks that its cached list of monitors is current.

Usage: startup-requests.py TRACE PROGRAM.exe...
"""
import collections
import re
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


def main():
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
