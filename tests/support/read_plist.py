"""Prints a property list file, binary or XML, as JSON with sorted keys, as Python's plistlib reads it."""
import json
import plistlib
import sys

with open(sys.argv[1], "rb") as file:
    print(json.dumps(plistlib.load(file), sort_keys=True))
