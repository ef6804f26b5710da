"""Ardentix: optimal detection and recognition of pulses in noisy series, on numpy arrays."""

from os import PathLike
from typing import Any, Callable, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

_IntList = Union[Sequence[Union[int, str]], str]  # etalon numbers or letters
_Path = Union[str, PathLike]
_Etalons = Union[npt.ArrayLike, _Path]

class SimulationResult(dict):
    """The report of simulate(): the keys of `ardentix-cli simulate --json`."""

    definition: dict
    graph_measures: dict
    def plot(self, path: _Path, *, graph: str = ..., view: str = ..., bounds: bool = ...,
             upper_bound: Optional[float] = ..., plot_size: str = ...) -> None: ...

def alphabet(amplitude: int = 128, count: int = 20, etalon_length: int = 20, *,
             length: Optional[int] = None) -> np.ndarray:
    """The etalons, an int16 array of shape (count, etalon_length); length= is the older name."""

def generate(*, length: int = 1200, tmin: int = 40, tmax: int = 181, etalon_length: int = 20,
             count: int = 20, amplitude: int = 128, noise: int = 20,
             pulses: Optional[int] = None, random_count: bool = False,
             sequence: Optional[_IntList] = None, create_level: int = 100,
             saved_level: Optional[int] = None, subset: Optional[_IntList] = None,
             subset_mode: int = 4, subset_start: int = 1, alphabet: Optional[_Etalons] = None,
             seed: Optional[int] = None) -> dict[str, Any]:
    """One noisy series: the keys of `ardentix-cli generate --json`."""

def process(samples: Union[npt.ArrayLike, _Path, None] = None, *,
            alphabet: Optional[_Etalons] = None, scale: Optional[float] = None,
            input_format: Optional[str] = None, column: Optional[str] = None,
            task: Union[str, int] = "detection", series: Union[str, int] = "unfixed-cut",
            etalons: Optional[_IntList] = None, create_level: int = 75,
            process_level: int = 75, tuples: Union[Sequence[Sequence[int]], str, None] = None,
            current_tuple: int = 1, proceeding: int = 1, json_samples: str = "auto",
            threads: int = 1, length: int = 1200, tmin: int = 40, tmax: int = 181,
            etalon_length: int = 20, count: int = 20, amplitude: int = 128, noise: int = 20,
            pulses: Optional[int] = None, random_count: bool = False,
            sequence: Optional[_IntList] = None, saved_level: Optional[int] = None,
            subset: Optional[_IntList] = None, subset_mode: int = 4,
            subset_start: int = 1, seed: Optional[int] = None) -> dict[str, Any]:
    """Processes a series: the keys of `ardentix-cli process --json`."""

def simulate(*, task: Union[str, int] = "detection", series: Union[str, int] = "unfixed-cut",
             etalons: Optional[_IntList] = None, subset: Optional[_IntList] = None,
             tuples: Union[Sequence[Sequence[int]], str, None] = None, proceeding: int = 1,
             subset_mode: int = 4, subset_start: int = 1, length: int = 1200, tmin: int = 40,
             tmax: int = 181, pulses: Union[Tuple[int, int], Tuple[int, int, int], str, None] = None,
             noise: Union[Tuple[int, int, int], str] = (0, 29, 5), repeats: int = 100,
             create_level: Optional[int] = None, process_level: Optional[int] = None,
             independent_noise: Optional[int] = None, amplitude: int = 128, count: int = 20,
             etalon_length: int = 20, alphabet: Optional[_Etalons] = None,
             seed: Optional[int] = None, threads: int = 0,
             progress: Optional[Callable[[int, int], Any]] = None) -> SimulationResult:
    """A statistical simulation: the keys of `ardentix-cli simulate --json`."""

def plot(result: SimulationResult, path: _Path, *, graph: str = "detection",
         view: str = "componentwise", bounds: bool = False, upper_bound: Optional[float] = None,
         plot_size: str = "1280x960") -> None:
    """Writes the picture `ardentix-cli simulate --plot` writes."""
