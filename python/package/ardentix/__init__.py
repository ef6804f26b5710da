"""Ardentix: optimal detection and recognition of pulses in noisy series, on numpy arrays.

The package a pip install makes around the extension module (the build folder and cmake
--install give the extension itself as the top-level module ardentix).
"""

from .ardentix import *  # noqa: F401,F403
from .ardentix import SimulationResult, _borrows, __doc__  # noqa: F401
