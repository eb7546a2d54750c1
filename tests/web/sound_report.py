#!/usr/bin/env python3
"""The page's sounds (Ogg Opus) against the desktop's: the same sound report, figure by figure.

    sound_report.py SOUNDREPORT NATIVE_AUDIO_JSON PAGE_AUDIO_DIR LATE_AUDIO_DIR WORK_DIR

Decodes every sound the page ships with opusdec at 44.1 kHz, runs the sound report on them (its
own checks: no clipping, an even mix, the chain's climb) and compares each clip's figures with the
desktop build's: pitch within 10 cents, loudness (active and LUFS) within 1 dB, the music's level
within 0.5 dB, and the same length to a hundredth of a second. Exits non-zero on any difference.
"""
import json
import math
import os
import subprocess
import sys


def report(tool, manifest):
    """The report's table as {clip: {column: value}}; fails when the report does."""
    run = subprocess.run([tool, manifest], capture_output=True, text=True)
    print(run.stdout, end="")
    if run.returncode != 0:
        sys.exit(f"sound_report: the report fails on {manifest}:\n{run.stderr}")
    rows = {}
    for line in run.stdout.splitlines()[1:]:
        words = line.split()
        if not words or words[0].endswith(":") or len(words) < 6:
            continue
        name = words[0].lstrip("*")
        music = len(words) > 1 and words[1] == "(music)"
        numbers = words[2:] if music else words[1:]
        try:
            row = {"seconds": float(numbers[0]), "peak": float(numbers[1]),
                   "lufs": float(numbers[3]), "music": music}
            if not music and len(numbers) >= 6 and not numbers[5].startswith("*"):
                row["active"] = float(numbers[4])
            if "Hz" in numbers:
                row["pitch"] = float(numbers[numbers.index("Hz") - 1])
        except (ValueError, IndexError):
            continue
        rows[name] = row
    return rows


def main():
    tool, native_manifest, page_dir, late_dir, work = sys.argv[1:6]
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(page_dir, "audio.json")) as f:
        manifest = json.load(f)
    for clip in manifest["clips"]:
        # Fetched after the start (late/) or in the first download.
        source = os.path.join(late_dir, clip["file"])
        if not os.path.exists(source):
            source = os.path.join(page_dir, clip["file"])
        wav = clip["name"] + ".wav"
        subprocess.run(["opusdec", "--quiet", "--rate", "44100", source,
                        os.path.join(work, wav)], check=True)
        clip["file"] = wav
    page_manifest = os.path.join(work, "audio.json")
    with open(page_manifest, "w") as f:
        json.dump(manifest, f)

    print("sound_report: the desktop's sounds")
    native = report(tool, native_manifest)
    print("sound_report: the page's sounds, decoded")
    page = report(tool, page_manifest)
    faults = []
    for name, p in page.items():
        n = native.get(name)
        if n is None:
            faults.append(f"{name}: not one of the desktop's sounds")
            continue
        if abs(p["seconds"] - n["seconds"]) > 0.01:
            faults.append(f"{name}: {p['seconds']} s long, the desktop's {n['seconds']} s")
        if "pitch" in n:
            cents = 1200 * math.log2(p.get("pitch", 1) / n["pitch"])
            if abs(cents) > 10:
                faults.append(f"{name}: pitch {p.get('pitch')} Hz, the desktop's {n['pitch']}")
        tolerance = 0.5 if n["music"] else 1.0
        for key in ("lufs", "active"):
            if key in n and abs(p.get(key, -99) - n[key]) > tolerance:
                faults.append(f"{name}: {key} {p.get(key)}, the desktop's {n[key]}")
    for name in native:
        if name not in page and name not in ("chime", "showcase_music"):
            faults.append(f"{name}: missing from the page")
    for fault in faults:
        print("sound_report: " + fault)
    print(f"sound_report: {len(page)} page sounds compared, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
