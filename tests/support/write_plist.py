"""Writes a property list file with Python's plistlib: write_plist.py PATH binary|xml JSON."""
import json
import plistlib
import sys

path, form, text = sys.argv[1], sys.argv[2], sys.argv[3]
with open(path, "wb") as file:
    plistlib.dump(json.loads(text), file, fmt=plistlib.FMT_BINARY if form == "binary" else plistlib.FMT_XML)
