"""The Python module ardentix, built by the project's CMake through scikit-build.

    python3 -m venv --system-site-packages env && env/bin/pip install --no-build-isolation .

Only the module and the libraries it links are built (the install-python-module target); the
Debian packages of scripts/bootstrap provide pybind11 and numpy.
"""

import sys

from skbuild import setup

setup(
    name="ardentix",
    version="1.0.0",
    description="Optimal detection and recognition of pulses in noisy series, on numpy arrays",
    python_requires=">=3.9",
    install_requires=["numpy"],
    packages=["ardentix"],
    package_dir={"ardentix": "python/package/ardentix"},
    cmake_args=[
        "-DCMAKE_BUILD_TYPE=Release",
        "-DARDENTIX_BENCH=OFF",
        "-DARDENTIX_MPI=OFF",
        f"-DPython3_EXECUTABLE={sys.executable}",
    ],
    cmake_install_target="install-python-module",
)
