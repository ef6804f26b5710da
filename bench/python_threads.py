#!/usr/bin/env python3
"""The speed-up of two Python threads over one when each processes its own series with
ardentix.process, which releases the interpreter lock while the engine works.

    PYTHONPATH=build/release/python python3 bench/python_threads.py [series per thread]

Prints the time of one thread processing all the series, of two threads sharing them, and the
ratio; the results of both are checked to be the same.
"""

import sys
import threading
import time

import ardentix

OPTIONS = {"task": "recognition", "series": "unfixed-whole", "json_samples": "never"}


def main():
    per_thread = int(sys.argv[1]) if len(sys.argv) > 1 else 4
    series = [ardentix.generate(noise=20 + 5 * (i % 8), length=30000)["noisy"]
              for i in range(2 * per_thread)]
    ardentix.process(series[0], **OPTIONS)  # warm up

    start = time.perf_counter()
    alone = [ardentix.process(s, **OPTIONS) for s in series]
    one = time.perf_counter() - start

    results = [None] * len(series)

    def work(first):
        for i in range(first, len(series), 2):
            results[i] = ardentix.process(series[i], **OPTIONS)

    workers = [threading.Thread(target=work, args=(t,)) for t in range(2)]
    start = time.perf_counter()
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    two = time.perf_counter() - start
    same = all((a["found"]["pulses"] == b["found"]["pulses"]).all()
               for a, b in zip(alone, results))
    print(f"{len(series)} series of {series[0].size} samples ({OPTIONS['task']}, "
          f"{OPTIONS['series']})")
    print(f"one thread:  {one:.3f} s")
    print(f"two threads: {two:.3f} s")
    print(f"speed-up:    {one / two:.2f}x, results identical: {same}")


if __name__ == "__main__":
    main()
