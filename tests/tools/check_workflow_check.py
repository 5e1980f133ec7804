#!/usr/bin/env python3
"""The workflow checks (tools/check_workflow.py) on a small workflow with one fault planted at a
known line per row, and on the repository's own workflow, which must pass. The pins are checked
against the repository's own action inputs file; a row that needs the Mac's bash 3.2 is skipped,
and says so, without one.
Usage: check_workflow_check.py CHECK_WORKFLOW TOP [BASH32]"""
import pathlib
import subprocess
import sys
import tempfile

CHECKOUT = "actions/checkout@de0fac2e4500dabe0009e67214ff5f5447ce83dd  # v6.0.2"
# Line numbers below are this text's, from 1.
BASE = f"""name: t
on: push
jobs:
  mac:
    runs-on: ${{{{ matrix.runner }}}}
    strategy:
      matrix:
        runner: [macos-latest]
    steps:
      - uses: {CHECKOUT}
        with:
          persist-credentials: false
      - name: Block
        run: |
          echo one
          echo "two"
      - name: Line
        run: echo three
  linux:
    runs-on: ubuntu-latest
    steps:
      - name: Linux block
        run: |
          echo four
          packaging/macos/step.sh
"""
UPLOAD = """      - uses: actions/upload-artifact@b7c566a772e6b6bfb58ed0dc250532a479d7789f  # v6.0.0
        with:
          name: image
"""

# Rows: what | (text to replace, its replacement) in BASE, or none | the finding's line (0: none) |
#       what the finding says | a script beside the workflow (path, text), or none | needs bash 3.2
ROWS = [
    ("nothing wrong", None, 0, "nothing found", None, False),
    ("a misspelled input", ("persist-credentials:", "persist-credential:"), 12,
     'actions/checkout v6.0.2 has no input "persist-credential"', None, False),
    ("a comment naming another tag", ("# v6.0.2", "# v6.0.1"), 10,
     "the comment names v6.0.1, but actions/checkout@de0fac2e4500… is v6.0.2", None, False),
    ("a pin without its tag's comment", ("  # v6.0.2", ""), 10, "has no comment naming its tag (v6.0.2)", None, False),
    ("an action pinned by a tag", ("@de0fac2e4500dabe0009e67214ff5f5447ce83dd", "@v6"), 10,
     "actions/checkout is pinned by v6, not by a commit", None, False),
    ("a commit the inputs file does not list", ("@de0fac2e", "@0000000e"), 10,
     "is not in the action inputs file", None, False),
    ("a required input left out", ("      - name: Line\n", UPLOAD + "      - name: Line\n"), 17,
     'actions/upload-artifact needs the input "path"', None, False),
    ("mapfile in a macOS job", ('echo "two"', "mapfile -t lines <list"), 16, "mapfile/readarray is bash 4", None, False),
    ("mapfile in a Linux job, whose bash is 5", ("echo four", "mapfile -t lines <list && echo \"${lines[@]}\""), 0, "nothing found", None,
     False),
    ("an associative array", ('echo "two"', "declare -A seen=()"), 16, "an associative array", None, False),
    ("a change of case", ('echo "two"', 'echo "${ONE,,}"'), 16, "a change of case", None, False),
    ("|&", ('echo "two"', "echo two |& cat"), 16, "|& (standard error into the pipe) is bash 4", None, False),
    ("&>>", ('echo "two"', "echo two &>>log"), 16, "&>> (both outputs appended) is bash 4", None, False),
    ("a fractional read -t", ('echo "two"', "read -r -t 0.5 answer"), 16, "read -t with a fraction", None, False),
    ("a whole read -t", ('echo "two"', "read -r -t 5 answer && echo \"$answer\""), 0, "nothing found", None, False),
    ("a comment naming mapfile", ('echo "two"', "# no mapfile here"), 0, "nothing found", None, False),
    ("shellcheck in a block", ('echo "two"', "echo $two"), 16, "SC2086", None, False),
    ("shellcheck in a one-line run", ("echo three", "echo $three"), 18, "SC2086", None, False),
    ("what only bash 3.2 refuses to parse", ('echo "two"', "case x in x) echo ;;& esac"), 16,
     "bash 3.2: syntax error", None, True),
    ("a script the Mac runs, named in its block", ('echo "two"', "tests/tools/named.sh"), 3,
     "tests/tools/named.sh:3: mapfile/readarray is bash 4 (3.2: command not found) (the Mac runs this script)",
     ("tests/tools/named.sh", "#!/usr/bin/env bash\nset -eu\nmapfile -t lines <list\n"), False),
    ("a script of packaging/macos, named by no block", None, 2,
     "packaging/macos/other.sh:2: &>> (both outputs appended) is bash 4",
     ("packaging/macos/other.sh", "#!/usr/bin/env bash\necho x &>>log\n"), False),
    ("a script only a Linux job names", ("packaging/macos/step.sh", "tests/tools/linux.sh"), 0, "nothing found",
     ("tests/tools/linux.sh", "#!/usr/bin/env bash\nmapfile -t lines <list\n"), False),
]


def check(tool, top, bash32, workflow, inputs):
    command = [sys.executable, tool, "--top", str(top), "--action-inputs", str(inputs)]
    if bash32:
        command += ["--mac-bash", bash32]
    said = subprocess.run(command + [str(workflow)], capture_output=True, text=True)
    return said.returncode, said.stdout + said.stderr


def main(tool, top, bash32=None):
    top = pathlib.Path(top)
    bash32 = bash32 if bash32 and pathlib.Path(bash32).is_file() else None
    inputs = top / ".github" / "action-inputs.yaml"
    failures = []
    for what, change, line, said, script, needs_bash32 in ROWS:
        if needs_bash32 and not bash32:
            print(f"skipped: {what}: no bash 3.2 here (the shared tools beside the checkout)")
            continue
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            text = BASE
            if change:
                assert change[0] in text, what
                text = text.replace(change[0], change[1], 1)
            if script:
                path = work / script[0]
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(script[1])
            workflow = work / "workflow.yml"
            workflow.write_text(text)
            status, output = check(tool, work, bash32, workflow, inputs)
        findings = [found for found in output.splitlines() if "nothing found" not in found]
        if line == 0:
            if status != 0 or findings or said not in output:
                failures.append(f"{what}: expected no finding, got status {status}:\n{output}")
            continue
        at = f"{workflow}:{line}: " if not script or not said.startswith(script[0]) else ""
        if status != 1 or not any(found.startswith(at) and said in found for found in findings):
            failures.append(f"{what}: expected \"{said}\" at line {line}, got status {status}:\n{output}")
    status, output = check(tool, top, bash32, top / ".github" / "workflows" / "macos.yml", inputs)
    if status != 0:
        failures.append(f"the repository's own workflow: status {status}:\n{output}")
    for failure in failures:
        print(f"FAIL: {failure}")
    if not failures:
        print("the workflow checks find each planted fault at its line, nothing where there is none, and nothing in "
              "the repository's workflow")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.splitlines()[-1])
    sys.exit(main(*sys.argv[1:]))
