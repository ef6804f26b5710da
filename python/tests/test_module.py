"""What help() and editors show: every function documents its keywords, and the type stub
beside the module names the same functions."""

import ast
import pathlib

import ardentix

FUNCTIONS = ["alphabet", "generate", "process", "simulate", "plot"]


def test_every_function_has_its_signature_and_keywords_documented():
    for name in FUNCTIONS:
        doc = getattr(ardentix, name).__doc__
        assert doc.startswith(name + "("), name
    assert "process_level" in ardentix.process.__doc__
    assert "saved_level" in ardentix.generate.__doc__
    assert "progress" in ardentix.simulate.__doc__
    assert ardentix.SimulationResult.__doc__ and ardentix.SimulationResult.plot.__doc__


def test_the_type_stub_declares_every_function():
    stub = pathlib.Path(__file__).resolve().parents[1] / "ardentix.pyi"
    tree = ast.parse(stub.read_text())
    declared = {node.name for node in tree.body if isinstance(node, ast.FunctionDef)}
    assert declared == set(FUNCTIONS)
