#!/usr/bin/env python3
"""Writes the web site: the hand-written pages of web/site, the game's
script, WebAssembly and data files, the page's own texts from the language
table (strings.js), a list of the files with their sizes (the loading bar's
total) and the service worker with a version made of every file's bytes, so
a new build replaces the cached files and an unchanged one keeps them."""
import argparse
import csv
import hashlib
import json
import os
import shutil

GAME_FILES = ["harrowmere_web.js", "harrowmere_web.wasm", "harrowmere_web.data"]


def page_strings(languages):
    with open(languages, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    codes = rows[0][1:]
    table = {code: {} for code in codes}
    for row in rows[1:]:
        if row and row[0].startswith("web_"):
            for code, text in zip(codes, row[1:]):
                table[code][row[0]] = text
    return "// Written by tools/web-site.py from content/languages.csv.\nself.HARROWMERE_STRINGS = " + \
        json.dumps(table, ensure_ascii=False, sort_keys=True) + ";\n"


def write_if_changed(path, data):
    data = data.encode("utf-8") if isinstance(data, str) else data
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--pages", required=True)
    ap.add_argument("--languages", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    files = {}
    for name in GAME_FILES:
        with open(os.path.join(args.game, name), "rb") as f:
            files[name] = f.read()
    for name in sorted(os.listdir(args.pages)):
        if name == "sw.js":
            continue
        with open(os.path.join(args.pages, name), "rb") as f:
            files[name] = f.read()
    files["strings.js"] = page_strings(args.languages).encode("utf-8")
    sizes = {name: len(files[name]) for name in GAME_FILES}
    files["files.json"] = (json.dumps(sizes, sort_keys=True) + "\n").encode("utf-8")
    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode() + b"\0" + files[name])
    with open(os.path.join(args.pages, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    cached = ["./"] + sorted(n for n in files if n != "index.html")
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(cached))
    files["sw.js"] = worker.encode("utf-8")
    for name, data in files.items():
        write_if_changed(os.path.join(args.out, name), data)
    for name in os.listdir(args.out):
        if name not in files:
            path = os.path.join(args.out, name)
            if os.path.isfile(path):
                os.remove(path)


if __name__ == "__main__":
    main()
