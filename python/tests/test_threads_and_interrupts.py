"""The interpreter lock is released while the engine works, so Python threads process series at
once (with the results of one at a time); a simulation stops between cycles when its progress
callable raises or Ctrl-C comes, and raises that exception."""

import _thread
import threading
import time

import numpy as np
import pytest

import ardentix


def test_int16_samples_are_borrowed_others_converted():
    samples = np.arange(100, dtype=np.int16)
    assert ardentix._borrows(samples)
    assert ardentix._borrows(np.frombuffer(samples.tobytes(), dtype=np.int16))  # read-only
    assert not ardentix._borrows(samples[::2])  # strided: copied
    assert not ardentix._borrows(samples.astype(">i2"))  # other byte order: converted
    assert not ardentix._borrows(samples.astype(np.int32))


def test_two_threads_give_the_results_of_one_at_a_time():
    series = [ardentix.generate(noise=n)["noisy"] for n in (20, 35)]
    alone = [ardentix.process(s, task="recognition", series="unfixed-whole") for s in series]
    together = [None, None]

    def work(i):
        together[i] = ardentix.process(series[i], task="recognition", series="unfixed-whole")

    workers = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    for a, b in zip(alone, together):
        assert np.array_equal(a["found"]["pulses"], b["found"]["pulses"])
        assert [c["distance"] for c in a["chains"]] == [c["distance"] for c in b["chains"]]


LONG_RUN = {"pulses": (6, 30), "noise": (0, 29, 5), "repeats": 2000, "threads": 1}


def test_progress_reports_and_a_raising_callable_stops_the_run():
    seen = []
    result = ardentix.simulate(pulses=(6, 12, 6), noise=(0, 2, 10), repeats=3,
                               progress=lambda done, total: seen.append((done, total)))
    assert seen and seen[-1] == (12, 12)
    assert all(total == 12 and 0 <= done <= 12 for done, total in seen)
    assert result["tables"]["detection"].shape == (2, 2)

    class Stop(Exception):
        pass

    def stop(done, total):
        raise Stop

    start = time.monotonic()
    with pytest.raises(Stop):
        ardentix.simulate(progress=stop, **LONG_RUN)
    assert time.monotonic() - start < 30


def test_keyboard_interrupt_stops_the_run():
    def interrupt(done, total):
        raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt):
        ardentix.simulate(progress=interrupt, **LONG_RUN)


def test_ctrl_c_stops_the_run():
    timer = threading.Timer(0.5, _thread.interrupt_main)
    timer.start()
    start = time.monotonic()
    with pytest.raises(KeyboardInterrupt):
        ardentix.simulate(**LONG_RUN)
    timer.join()
    assert time.monotonic() - start < 30
