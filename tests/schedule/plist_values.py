"""Prints a property list file as JSON, each value with its plist type, as Python's plistlib reads it."""
import json
import plistlib
import sys


def typed(value):
    if isinstance(value, bool):
        return {"type": "bool", "value": value}
    if isinstance(value, int):
        return {"type": "integer", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, dict):
        return {"type": "dict", "value": {key: typed(item) for key, item in value.items()}}
    if isinstance(value, list):
        return {"type": "array", "value": [typed(item) for item in value]}
    return {"type": type(value).__name__, "value": str(value)}


with open(sys.argv[1], "rb") as file:
    data = plistlib.load(file, fmt=plistlib.FMT_XML)
print(json.dumps(typed(data), ensure_ascii=False))
