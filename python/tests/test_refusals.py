"""Bad keywords and arrays raise ValueError (TypeError for a wrong type) with the command line's
one-line message, before anything runs."""

import numpy as np
import pytest

import ardentix
from conftest import run_cli

# (function, keywords, command line arguments giving the same refusal)
SAME_AS_CLI = [
    ("generate", {"tmin": 70000}, ["generate", "--tmin", 70000]),
    ("generate", {"tmin": -1}, ["generate", "--tmin", -1]),
    ("generate", {"saved_level": 150}, ["generate", "--saved-level", 150]),
    ("generate", {"amplitude": 40000}, ["generate", "--amplitude", 40000]),
    ("generate", {"tmin": 200}, ["generate", "--tmin", 200]),
    ("generate", {"pulses": 99}, ["generate", "--pulses", 99]),
    ("generate", {"pulses": 5, "random_count": True}, ["generate", "--pulses", 5, "--random-count"]),
    ("generate", {"etalon_length": 200, "tmax": 300, "amplitude": 20000},
     ["generate", "--etalon-length", 200, "--tmax", 300, "--amplitude", 20000]),
    ("generate", {"subset_mode": 6}, ["generate", "--subset-mode", 6]),
    ("generate", {"sequence": "1,x"}, ["generate", "--sequence", "1,x"]),
    ("alphabet", {"count": 0}, ["alphabet", "--count", 0]),
    ("alphabet", {"length": 10001}, ["alphabet", "--length", 10001]),
    ("process", {"task": "guess"}, ["process", "--task", "guess"]),
    ("process", {"series": "sometimes"}, ["process", "--series", "sometimes"]),
    ("process", {"etalons": [0, 3]}, ["process", "--etalons", "0,3"]),
    ("process", {"etalons": [1, 21]}, ["process", "--etalons", "1,21"]),
    ("process", {"series": "fixed-tuples"}, ["process", "--series", "fixed-tuples"]),
    ("process", {"proceeding": 3}, ["process", "--proceeding", 3]),
    ("process", {"series": "unfixed-whole", "pulses": 6},
     ["process", "--series", "unfixed-whole", "--pulses", 6]),
    ("process", {"random_count": True}, ["process", "--random-count"]),
    ("process", {"series": "fixed-whole", "process_level": 60},
     ["process", "--series", "fixed-whole", "--process-level", 60]),
    ("process", {"json_samples": "sometimes"}, ["process", "--json-samples", "sometimes"]),
    ("process", {"threads": 0}, ["process", "--threads", 0]),
    ("process", {"tuples": [[1, 2], [3]], "series": "unfixed-tuples", "task": "recognition",
                 "current_tuple": 3},
     ["process", "--tuples", "1,2;3", "--series", "unfixed-tuples", "--task", "recognition",
      "--current-tuple", 3]),
    ("process", {"scale": 2}, ["process", "--scale", 2]),
    ("simulate", {"pulses": (12, 6)}, ["simulate", "--pulses", "12:6"]),
    ("simulate", {"pulses": (1, 2, 3, 4)}, ["simulate", "--pulses", "1:2:3:4"]),
    ("simulate", {"noise": (0, 70000, 5)}, ["simulate", "--noise", "0:70000:5"]),
    ("simulate", {"repeats": -1}, ["simulate", "--repeats", -1]),
    ("simulate", {"create_level": 101}, ["simulate", "--create-level", 101]),
    ("simulate", {"process_level": -1}, ["simulate", "--process-level", -1]),
    ("simulate", {"proceeding": 0}, ["simulate", "--proceeding", 0]),
]


@pytest.mark.parametrize("function,keywords,args", SAME_AS_CLI,
                         ids=[" ".join(map(str, a)) for _, _, a in SAME_AS_CLI])
def test_refusal_message_is_the_cli_one(function, keywords, args):
    status, _, err = run_cli(*args)
    assert status == 2
    message = err.strip().removeprefix("ardentix-cli: ")
    with pytest.raises(ValueError) as refused:
        getattr(ardentix, function)(**keywords)
    assert str(refused.value) == message


RECORDED_AS_CLI = [
    ({}, ["--noise", 3], "--noise excludes --input"),
    ({}, ["--pulses", 4],
     "--pulses: detectUnknownNumber, for detection (1) on unfixed-cut (8), finds the number of "
     "pulses itself"),
    ({"series": "fixed-whole"}, [],
     "detectKnownNumber, for detection (1) on fixed-whole (1), processes a known number of pulses: "
     "give it with --pulses K"),
]


@pytest.mark.parametrize("keywords,more,message", RECORDED_AS_CLI)
def test_recorded_series_refusals(tmp_path, keywords, more, message):
    samples = ardentix.generate()["noisy"]
    np.save(tmp_path / "s.npy", samples)
    args = ["process", "--input", tmp_path / "s.npy"]
    for key, value in keywords.items():
        args += ["--" + key, value]
    status, _, err = run_cli(*args, *more)
    assert (status, err.strip()) == (2, "ardentix-cli: " + message)
    options = dict(keywords)
    for flag, value in zip(more[::2], more[1::2]):
        options[flag[2:]] = value
    with pytest.raises(ValueError, match="^" + message.replace("(", r"\(").replace(")", r"\)") + "$"):
        ardentix.process(samples, **options)


@pytest.mark.parametrize("samples,scale,message", [
    ([1.5, 2.0] * 20, None, "samples: element 0: "),
    ([1.0, np.nan] * 20, None, "samples: element 1: "),
    ([1.0, np.inf] * 20, 2.0, "samples: element 1: "),
    ([40000] * 40, None, "samples: element 0: "),
    ([1000.0] * 40, 100.0, "samples: element 0: "),
    (np.zeros((4, 40)), None, "samples: expected a 1-D array, got 2 dimensions"),
    ([1] * 10, None, "samples: 10 samples, fewer than the etalon length 20"),
    ([1] * 40, -1.0, "--scale must be a positive finite number"),
])
def test_bad_arrays(samples, scale, message):
    with pytest.raises(ValueError) as refused:
        ardentix.process(samples, scale=scale)
    assert str(refused.value).startswith(message)


def test_fraction_refusal_names_the_value_and_the_keyword():
    with pytest.raises(ValueError, match=r"element 0: .*1\.5.*scale=S"):
        ardentix.process(np.full(40, 1.5))


@pytest.mark.parametrize("call", [
    lambda: ardentix.generate(tmin="forty"),
    lambda: ardentix.generate(tmin=40.0),
    lambda: ardentix.generate(random_count=1),
    lambda: ardentix.process(etalons=[1, "two"]),
    lambda: ardentix.process(np.array(["a"] * 40)),
    lambda: ardentix.simulate(progress=5),
    lambda: ardentix.generate(nosie=20),
    lambda: ardentix.alphabet(1, 2, 3, 4),
    lambda: ardentix.plot({}, "x.png"),
])
def test_wrong_types_raise_type_error(call):
    with pytest.raises(TypeError):
        call()


def test_bad_alphabets():
    etalons = ardentix.alphabet(count=4)
    with pytest.raises(ValueError, match="^alphabet: etalon 2: element 3: "):
        bad = etalons.astype(float)
        bad[1, 3] = 0.5
        ardentix.process(alphabet=bad)
    with pytest.raises(ValueError, match="^--count excludes --alphabet$"):
        ardentix.process(alphabet=etalons, count=4)
    with pytest.raises(ValueError, match="longer than --tmax"):
        ardentix.process(alphabet=np.ones((2, 60), np.int16), tmax=50, tmin=40)
    with pytest.raises(ValueError):
        ardentix.process(alphabet=np.ones((21, 5), np.int16))
