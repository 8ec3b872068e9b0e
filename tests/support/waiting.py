"""Waiting for a state in tests and their scripts: never a set time, always the state itself with a deadline."""

import time


def poll(probe, timeout, interval=0.02):
    """The first true value that probe() returns within `timeout` seconds, or None once the deadline has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value or None
        time.sleep(interval)
