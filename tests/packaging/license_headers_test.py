#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""scripts/license-headers on a small repository of its own: each kind of file gets the lines in
its own comment form and where its format allows them, a second run changes nothing, data that
.reuse/dep5 covers keeps its bytes, and what the script cannot head makes it fail.

usage: license_headers_test.py SCRIPT
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
C = "SPDX-" + "FileCopyrightText: 2026 The zabuki authors"
L = "SPDX-" + "License-Identifier: "

DEP5 = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: data/*.123 corpus/*
Copyright: 2026 The zabuki authors
License: MIT
"""

# (path, content before, content after)
CASES = [
    ("core/A.h", "#pragma once\n", f"// {C}\n// {L}MIT\n\n#pragma once\n"),
    ("core/A.cpp", "", f"// {C}\n// {L}MIT\n"),
    ("app/x.rc.in", "#include <winver.h>\n", f"// {C}\n// {L}MIT\n\n#include <winver.h>\n"),
    ("CMakeLists.txt", "project(x)\n", f"# {C}\n# {L}MIT\n\nproject(x)\n"),
    ("scripts/run", "#!/usr/bin/env bash\necho hi\n",
     f"#!/usr/bin/env bash\n# {C}\n# {L}MIT\n\necho hi\n"),
    ("tool.py", "#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n\"\"\"Doc.\"\"\"\n",
     f"#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# {C}\n# {L}MIT\n\n\"\"\"Doc.\"\"\"\n"),
    ("a.desktop", "[Desktop Entry]\n", f"# {C}\n# {L}MIT\n\n[Desktop Entry]\n"),
    ("doc/x.1", ".TH X 1\n", f'.\\" {C}\n.\\" {L}MIT\n.TH X 1\n'),
    ("doc/t.1", "'\\\" t\n.TH X 1\n", f"'\\\" t\n.\\\" {C}\n.\\\" {L}MIT\n.TH X 1\n"),
    ("i.svg", '<?xml version="1.0"?>\n<svg/>\n',
     f'<?xml version="1.0"?>\n<!-- {C} -->\n<!-- {L}MIT -->\n\n<svg/>\n'),
    ("help/h.html", "<!DOCTYPE html>\n<html></html>\n",
     f"<!DOCTYPE html>\n<!-- {C} -->\n<!-- {L}MIT -->\n\n<html></html>\n"),
    ("p/x.metainfo.xml", '<?xml version="1.0"?>\n<component/>\n',
     f'<?xml version="1.0"?>\n<!-- {C} -->\n<!-- {L}CC0-1.0 -->\n\n<component/>\n'),
    ("README.md", "# Title\n", f"<!-- {C} -->\n<!-- {L}MIT -->\n\n# Title\n"),
    ("win.bat.h", "x\r\ny\r\n", f"// {C}\r\n// {L}MIT\r\n\r\nx\r\ny\r\n"),
    # Already headed, in a form of its own: left as it is.
    ("old.h", f"/* {C} */\n/* {L}MIT */\nint x;\n", f"/* {C} */\n/* {L}MIT */\nint x;\n"),
    # Covered by .reuse/dep5: data keeps its bytes even where it looks like a known kind.
    ("data/s.123", "【ざぶきのすけ】\r\n", "【ざぶきのすけ】\r\n"),
    ("corpus/seed.h", "#pragma once\n", "#pragma once\n"),
    # Programs among the data are sources all the same.
    ("corpus/make.py", "import os\n", f"# {C}\n# {L}MIT\n\nimport os\n"),
    ("corpus/make", "#!/bin/sh\necho\n", f"#!/bin/sh\n# {C}\n# {L}MIT\n\necho\n"),
]


class LicenseHeaders(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        os.makedirs(os.path.join(self.root, "scripts"))
        os.makedirs(os.path.join(self.root, ".reuse"))
        shutil.copy(SCRIPT, os.path.join(self.root, "scripts", "license-headers"))
        self.write(".reuse/dep5", DEP5)
        # The script itself is a file of the repository: it has to carry its lines already.
        subprocess.run(["git", "init", "-q", self.root], check=True)
        self.write(".gitignore", f"# {C}\n# {L}MIT\n/build/\n")

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode("utf-8"))

    def read(self, path):
        with open(os.path.join(self.root, path), "rb") as f:
            return f.read().decode("utf-8")

    def run_script(self, *args):
        return subprocess.run([sys.executable, os.path.join(self.root, "scripts", "license-headers"),
                               *args], capture_output=True, text=True)

    def test_each_kind_gets_its_comment_form_once(self):
        for path, before, _ in CASES:
            self.write(path, before)
        self.write("build/ignored.h", "int x;\n")
        check = self.run_script("--check")
        self.assertEqual(check.returncode, 1, check.stderr)
        self.assertIn("core/A.h", check.stderr)
        self.assertNotIn("data/s.123", check.stderr)
        self.assertEqual(self.read("core/A.h"), "#pragma once\n", "--check changed a file")

        first = self.run_script()
        self.assertEqual(first.returncode, 0, first.stderr)
        for path, _, after in CASES:
            with self.subTest(path=path):
                self.assertEqual(self.read(path), after)
        self.assertEqual(self.read("build/ignored.h"), "int x;\n", "an ignored file was headed")

        second = self.run_script()
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(second.stdout, "", "a second run changed files")
        for path, _, after in CASES:
            with self.subTest(path=path, run="second"):
                self.assertEqual(self.read(path), after)
        self.assertEqual(self.run_script("--check").returncode, 0)

    def test_a_file_it_cannot_head_fails_the_run_and_stays_as_it_was(self):
        self.write("notes.txt", "plain text\n")
        self.write("image.png", b"\x89PNG\r\n\x1a\n\0\0")
        result = self.run_script()
        self.assertEqual(result.returncode, 1)
        self.assertIn("notes.txt", result.stderr)
        self.assertIn("image.png", result.stderr)
        self.assertEqual(self.read("notes.txt"), "plain text\n")


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
