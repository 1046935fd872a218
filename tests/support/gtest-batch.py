#!/usr/bin/env python3
"""Runs the tests of one test program that one ctest test stands for, in as few
Wine starts as it can.

A Wine start and end costs a test program about a third of a processor second,
more than most tests take: one start per test doubled the suite's time on two
cores. The program runs once for the whole list; a test that fails is run again
alone, and one that then passes is reported as passed only when tried again (a
fault to find, as before). A program that crashes or stalls is started again for
the tests it did not reach: a test still running after 120 s is stopped and
failed. A test that waits on something slow may print the line
"gtest-batch: Suite.Name may take N s" to be given N s instead. A serial batch
has its Wine prefix to itself: when one of its programs is stopped, every
process of the prefix is ended with it.

Usage: gtest-batch.py LIST RESULT WINE_RUN PROGRAM [ALONE_REGEX]
  LIST    the program's tests of this batch, one "Suite.Name" a line
  RESULT  the name of the file in $ZM_BATCH_RESULTS where the counts go, for
          scripts/ctest-twice.sh
  ALONE_REGEX  the tests that each run in a process of their own (those of the
          serial batches, which start the program and drive its windows)
The regular expression in $ZM_BATCH_REGEX, when set, keeps only the tests whose
names it matches. A batch that ctest gave one of the serial lane's displays
runs on it, with its Wine prefix.
       gtest-batch.py --list WINE_TEST PROGRAM PREFIX SERIAL_REGEX
lists the program's tests into PREFIX.parallel and PREFIX.serial, the latter
those whose names SERIAL_REGEX matches; disabled tests are left out.

Like build/wine-test, each run's output goes through files: Wine's service
processes that a program starts inherit its standard output and error, and on a
pipe they would keep the run open a minute or more after the program ended.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TEST_TIMEOUT = 120  # seconds without a test finishing
EXIT_TIMEOUT = 30   # seconds for the program to end after its last test
RESULT = re.compile(r'^\[ +(RUN|OK|FAILED|SKIPPED) +\] (\S+)')
ALLOWANCE = re.compile(r'^gtest-batch: (\S+) may take (\d+) s$')
WINESERVER = '/usr/lib/wine/wineserver'


def end_prefix():
    """Ends every process of the batch's Wine prefix and starts its server again.
    Stopping a program's process group leaves behind what Wine started in a
    session of its own (the crash report sender is one) and ends the prefix's
    desktop process. The desktop then lives on without it, still naming the
    cursor-clipping window that process made, and Wine's X11 driver in every
    later program on it unmaps that window: gone, it ends the program with an X
    error; taken again by another program's window, it hides that window."""
    prefix = os.environ.get('ZM_TEST_WINEPREFIX') or os.environ.get('WINEPREFIX')
    if not prefix:
        return
    env = dict(os.environ, WINEPREFIX=prefix)
    for option in ('-k', '-w', '-p'):
        subprocess.run([WINESERVER, option], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run(wine_run, program, names, log, failures, serial):
    """Runs the program for names; returns {name: status} of the tests that ran,
    the name of one that never ended, and whether the program hung at its end.
    The output of each test that fails is put in failures."""
    folder = tempfile.mkdtemp(prefix='gtest-batch.')
    env = dict(os.environ)
    # Wine's recycle bin is the host user's XDG trash: each run has its own.
    env['XDG_DATA_HOME'] = os.path.join(folder, 'data')
    os.mkdir(env['XDG_DATA_HOME'])
    arguments = [wine_run, program, '--gtest_filter=' + ':'.join(names)]
    out_path = os.path.join(folder, 'out')
    statuses, running, hung, lines_of_running = {}, None, False, []
    wanted = set(names)
    with open(out_path, 'wb') as out, open(os.devnull, 'rb') as nothing:
        child = subprocess.Popen(arguments, stdin=nothing, stdout=out, stderr=subprocess.STDOUT,
                                 env=env, start_new_session=True)
    last_progress = time.monotonic()
    limit = TEST_TIMEOUT
    finished_at = None
    pending = b''
    with open(out_path, 'rb') as out:
        while True:
            ended = child.poll() is not None
            chunk = out.read()
            if chunk:
                log.write(chunk.decode('utf-8', 'replace'))
                log.flush()
                pending += chunk
                *lines, pending = pending.split(b'\n')
                for raw in lines:
                    line = raw.decode('utf-8', 'replace').rstrip('\r')
                    match = RESULT.match(line)
                    if running is not None:
                        lines_of_running.append(line)
                        allowance = ALLOWANCE.match(line)
                        if allowance and allowance.group(1) == running:
                            limit = max(TEST_TIMEOUT, int(allowance.group(2)))
                    # A test may run the program as a child, whose lines
                    # come in between: only the names asked for count.
                    if match and match.group(2) in wanted:
                        kind, name = match.groups()
                        last_progress = time.monotonic()
                        if kind == 'RUN':
                            running, lines_of_running = name, [line]
                            limit = TEST_TIMEOUT
                        elif name == running:
                            statuses[name] = kind
                            if kind == 'FAILED':
                                failures.setdefault(name, lines_of_running)
                            running = None
                            if len(statuses) == len(wanted):
                                finished_at = time.monotonic()
            if ended:
                break
            now = time.monotonic()
            if finished_at is not None and now - finished_at > EXIT_TIMEOUT:
                hung = True
            elif finished_at is None and now - last_progress > limit:
                log.write(f'\ngtest-batch: no test ended for {limit} s: stopped\n')
            else:
                time.sleep(0.2)
                continue
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
            if serial:
                end_prefix()
            break
    status = child.returncode
    shutil.rmtree(folder, ignore_errors=True)
    if running is not None:
        failures.setdefault(running, lines_of_running + [f'(the program ended: status {status})'])
    if status != 0 and finished_at is None and running is None and not statuses:
        log.write(f'gtest-batch: exit status {status} and no test ran\n')
    return statuses, running, hung


def list_tests(wine_test, program, prefix, serial):
    listing = subprocess.run([wine_test, program, '--gtest_list_tests'], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, errors='replace', timeout=300)
    if listing.returncode != 0:
        sys.stderr.write(listing.stdout + listing.stderr)
        return 1
    halves = {'parallel': [], 'serial': []}
    suite = None
    for line in listing.stdout.splitlines():
        text = line.split('#', 1)[0].strip()
        if not text:
            continue
        if not line.startswith(' '):
            suite = text if text.endswith('.') else None
        elif suite is not None:
            name = suite + text
            if 'DISABLED_' not in name:
                halves['serial' if re.search(serial, name) else 'parallel'].append(name)
    for half, names in halves.items():
        with open(f'{prefix}.{half}', 'w') as out:
            out.writelines(name + '\n' for name in names)
    return 0


def use_display_given():
    """Runs on the display that ctest gave this batch, when the serial lane has
    several (scripts/ctest-twice.sh): each with a Wine prefix of its own."""
    given = os.environ.get('CTEST_RESOURCE_GROUP_0_DISPLAY')
    if not given:
        return
    slot = int(re.search(r'id:(\d+)', given).group(1))
    display = os.environ['ZM_SERIAL_DISPLAYS'].split()[slot]
    prefix = os.environ['ZM_SERIAL_PREFIXES'].split(':')[slot]
    os.environ.update(DISPLAY=display, WINEPREFIX=prefix, ZM_TEST_WINEPREFIX=prefix)


def main():
    if sys.argv[1] == '--list':
        return list_tests(*sys.argv[2:6])
    use_display_given()
    list_path, result_name, wine_run, program = sys.argv[1:5]
    alone = sys.argv[5] if len(sys.argv) > 5 else None
    serial = alone is not None
    results = os.environ.get('ZM_BATCH_RESULTS')
    result_path = os.path.join(results, result_name) if results else os.devnull
    with open(list_path) as listed:
        names = [line.strip() for line in listed if line.strip()]
    only = os.environ.get('ZM_BATCH_REGEX')
    if only:
        names = [name for name in names if re.search(only, name)]
    log = sys.stdout
    if result_path != os.devnull and os.path.exists(result_path):
        os.remove(result_path)
    if not names:
        return 0

    statuses, failures = {}, {}
    hung_at_exit = False
    together = [name for name in names if not (alone and re.search(alone, name))]
    groups = [together] + [[name] for name in names if name not in together]
    for group in groups:
        left = list(group)
        # Every start gets past at least the test it stopped at.
        for _ in range(len(group) + 1):
            if not left:
                break
            ran, stuck, hung = run(wine_run, program, left, log, failures, serial)
            statuses.update(ran)
            hung_at_exit = hung_at_exit or hung
            if stuck is not None:
                statuses[stuck] = 'FAILED'
            left = [name for name in group if name not in statuses]
        for name in left:
            statuses[name] = 'FAILED'

    # A failed test is tried once more alone.
    retried = []
    failed = [name for name in names if statuses[name] == 'FAILED']
    for name in failed:
        log.write(f'\ngtest-batch: {name} failed: tried again alone\n')
        ran, _, hung = run(wine_run, program, [name], log, {}, serial)
        if ran.get(name) in ('OK', 'SKIPPED') and not hung:
            statuses[name] = 'OK'
            retried.append(name)
    failed = [name for name in names if statuses[name] == 'FAILED']
    skipped = [name for name in names if statuses[name] == 'SKIPPED']
    if hung_at_exit:
        failed.append(os.path.basename(program) + ' (did not end after its tests)')
        log.write(f'\ngtest-batch: the program did not end within {EXIT_TIMEOUT} s of its '
                  'last test\n')

    with open(result_path, 'w') as result:
        result.write(f'passed {len(names) - len(failed) + hung_at_exit}\n')
        result.write(f'skipped {len(skipped)}\n')
        for name in failed:
            result.write(f'failed {name}\n')
        for name in retried:
            result.write(f'retried {name}\n')
            for line in failures.get(name, []):
                result.write(f'| {line}\n')
    log.write(f'\ngtest-batch: {len(names) - len(failed) + hung_at_exit} passed '
              f'({len(skipped)} skipped), {len(failed)} failed, {len(retried)} passed only '
              'when tried again\n')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
