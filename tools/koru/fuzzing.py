"""The fuzz targets and their seeds."""
import subprocess
import sys

from koru.command import ROOT

SOURCES = ROOT / "tests/fuzz"


def target_names():
    return sorted(path.stem.removesuffix("_fuzz") for path in SOURCES.glob("*_fuzz.cpp"))


def seed_folders(name, build):
    """Seeds are kept in corpus/<name>/, or made by <name>_seeds.py, which runs in the build folder."""
    folders = [SOURCES / "corpus" / name]
    if (script := SOURCES / f"{name}_seeds.py").exists():
        made = build / "seeds" / name
        made.mkdir(parents=True, exist_ok=True)
        subprocess.run([sys.executable, script, made], cwd=build, check=True,
                       env={"PATH": "/usr/bin:/bin", "PYTHONPATH": f"{ROOT / 'tools'}:{ROOT / 'tests'}"})
        folders.append(made)
    return [folder for folder in folders if folder.is_dir()]
