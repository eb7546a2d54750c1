#!/usr/bin/env python3
"""Every program the build, the scripts and the tests run is installed by the set-up.

Reads the build files (find_program, COMMAND), the shell scripts (the command words of their
commands, `command -v`), and the Python and JavaScript tools (the programs they spawn), finds
each program on Debian's own PATH, and asks dpkg which package holds it. That package must be
one of scripts/lib/packages.txt's, a package those depend on, or part of Debian's base system
(priority "required", or essential): what a pristine `debootstrap --variant=minbase` root has.
A program that is only on this machine by chance fails here, naming the program, the file that
runs it and the package to add.

    setup_programs.py SOURCE_DIR [--packages FILE] [--without PACKAGE]

--without leaves a package out of the lists, to show the check naming what it would lose.

Exits 0 when every program is covered, 1 naming those that are not, 77 (skipped) when the
set-up's packages are not all installed here (nothing can be asked of dpkg then).
"""

import os
import re
import shutil
import subprocess
import sys

# Debian's own program folders: a version manager's shims (pyenv, nvm) earlier on a developer's
# PATH would hide which package a fresh machine takes the program from.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"

SHELL_WORDS = set("""
    if then else elif fi case esac for select while until do done in function time ! { } [[ ]]
    [ test echo printf read cd pwd set unset export local declare typeset readonly return exit
    shift trap wait kill true false : . source eval exec command builtin type hash ulimit umask
    getopts let mapfile readarray jobs disown bg fg shopt alias unalias break continue pushd popd
    dirs times caller compgen complete enable help logout suspend
""".split())

# Words that run the word after them (with options of their own first).
WRAPPERS = {
    "sudo": set(),
    "exec": set(),
    "nice": {"-n"},
    "nohup": set(),
    "env": {"-u", "-C", "-S"},
    "timeout": {"-s", "-k", "--signal", "--kill-after"},
    "taskset": {"-c", "--cpu-list"},
    "xargs": {"-n", "-I", "-P", "-d", "-L", "-s", "-a", "-E"},
    "stdbuf": set(),
    "time": set(),
}

SCRIPT_DIRS = ["scripts", "tests", "tools", "bench", "fuzz", "web", "cmake", "packaging", ".ci"]


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def project_files(root):
    """(path, kind) of every file that may run a program: shell, python, js, cmake."""
    found = [(os.path.join(root, "CMakeLists.txt"), "cmake")]
    for top in SCRIPT_DIRS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d not in ("node_modules", "__pycache__")]
            for name in files:
                path = os.path.join(folder, name)
                if name == "CMakeLists.txt" or name.endswith(".cmake"):
                    found.append((path, "cmake"))
                elif name.endswith(".py"):
                    found.append((path, "python"))
                elif name.endswith((".mjs", ".js")):
                    found.append((path, "js"))
                elif name.endswith(".sh"):
                    found.append((path, "shell"))
                elif "." not in name:
                    with open(path, "rb") as f:
                        first = f.readline()
                    if first.startswith(b"#!") and (b"sh" in first.split(b"/")[-1]):
                        found.append((path, "shell"))
                    elif first.startswith(b"#!") and b"python" in first:
                        found.append((path, "python"))
    return found


# --- Shell -----------------------------------------------------------------------------------

class ShellLexer:
    """Splits shell text into words and operators; command substitutions are lexed as commands
    of their own (handed to `nested`), quoted text stays one word, heredoc bodies are cut out
    (handed to `heredoc`), comments are dropped."""

    OPERATORS = ["&&", "||", ";;", "|&", ";&", "<<<", ">>", "<<", "<&", ">&", "&>", "(", ")", ";",
                 "&", "|", "<", ">", "\n"]

    def __init__(self, text, nested, heredoc):
        self.s = text
        self.i = 0
        self.line = 1
        self.nested = nested
        self.heredoc = heredoc
        self.pending_heredocs = []

    def tokens(self):
        out = []
        while self.i < len(self.s):
            c = self.s[self.i]
            if c == "\\" and self.s[self.i + 1:self.i + 2] == "\n":
                self.i += 2
                self.line += 1
                continue
            if c in " \t":
                self.i += 1
                continue
            if c == "#":
                while self.i < len(self.s) and self.s[self.i] != "\n":
                    self.i += 1
                continue
            if c == "\n":
                out.append(("op", "\n", self.line))
                self.i += 1
                self.line += 1
                self.read_heredocs()
                continue
            op = next((o for o in self.OPERATORS if self.s.startswith(o, self.i)), None)
            if op:
                self.i += len(op)
                if op == "<<":
                    if self.s.startswith("-", self.i):
                        self.i += 1
                    word = self.word()
                    self.pending_heredocs.append(re.sub(r"['\"\\]", "", word))
                    continue
                out.append(("op", op, self.line))
                continue
            start = self.line
            word = self.word()
            if word:
                out.append(("word", word, start))
        return out

    def read_heredocs(self):
        for delimiter in self.pending_heredocs:
            body, body_line = [], self.line
            while self.i < len(self.s):
                end = self.s.find("\n", self.i)
                end = len(self.s) if end < 0 else end
                text = self.s[self.i:end]
                self.i = end + 1
                self.line += 1
                if text.strip() == delimiter:
                    break
                body.append(text)
            self.heredoc("\n".join(body), body_line)
        self.pending_heredocs = []

    def substitution(self, close):
        """Reads to the matching close of a $( or ` and lexes what is inside as commands."""
        depth, start, start_line = 1, self.i, self.line
        while self.i < len(self.s) and depth:
            c = self.s[self.i]
            if c == "\\":
                self.i += 1
                self.line += self.s[self.i:self.i + 1] == "\n"
            elif close == ")" and c == "(":
                depth += 1
            elif c == close:
                depth -= 1
            elif c == "'" and close == ")":
                end = self.s.find("'", self.i + 1)
                self.line += self.s.count("\n", self.i, end)
                self.i = end
            elif c == "\n":
                self.line += 1
            self.i += 1
        self.nested(self.s[start:self.i - 1], start_line)

    def word(self):
        text = []
        while self.i < len(self.s):
            c = self.s[self.i]
            if c in " \t\n;&|<>()" and not (c == "(" and text and text[-1] in "$<>=@"):
                # A file descriptor's number before its redirection is no word.
                if c in "<>" and text and "".join(text).isdigit():
                    return ""
                break
            if c == "\\":
                text.append(self.s[self.i:self.i + 2])
                self.i += 2
            elif c == "'":
                end = self.s.find("'", self.i + 1)
                text.append(self.s[self.i:end + 1])
                self.line += self.s.count("\n", self.i, end)
                self.i = end + 1
            elif c == '"':
                self.i += 1
                text.append('"')
                while self.i < len(self.s) and self.s[self.i] != '"':
                    if self.s[self.i] == "\\":
                        self.line += self.s[self.i + 1:self.i + 2] == "\n"
                        self.i += 2
                        continue
                    if self.s.startswith("$((", self.i):
                        self.skip_arithmetic()
                        text.append("$")
                        continue
                    if self.s.startswith("$(", self.i):
                        self.i += 2
                        self.substitution(")")
                        text.append("$")
                        continue
                    if self.s[self.i] == "`":
                        self.i += 1
                        self.substitution("`")
                        continue
                    if self.s[self.i] == "\n":
                        self.line += 1
                    text.append(self.s[self.i])
                    self.i += 1
                text.append('"')
                self.i += 1
            elif self.s.startswith("$((", self.i):
                self.skip_arithmetic()
                text.append("$")
            elif c == "$" and self.s.startswith("$(", self.i):
                self.i += 2
                self.substitution(")")
                text.append("$")
            elif c == "`":
                self.i += 1
                self.substitution("`")
                text.append("$")
            elif c == "$" and self.s.startswith("${", self.i):
                end = self.s.find("}", self.i)
                text.append(self.s[self.i:end + 1])
                self.i = end + 1
            elif c in "<>" and text and text[-1] in "<>=":
                text.append(c)
                self.i += 1
            elif c == "(" and text[-1] == "=":  # an array's words
                self.skip_to_close()
                text.append("$")
            elif c == "(":  # <( >(: a process substitution
                self.i += 1
                self.substitution(")")
                text.append("$")
            else:
                text.append(c)
                self.i += 1
        return "".join(text)

    def skip_to_close(self):
        depth = 0
        while self.i < len(self.s):
            c = self.s[self.i]
            depth += {"(": 1, ")": -1}.get(c, 0)
            self.line += c == "\n"
            self.i += 1
            if depth == 0:
                return

    def skip_arithmetic(self):
        depth = 0
        while self.i < len(self.s):
            c = self.s[self.i]
            if c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth == 0:
                    self.i += 1
                    return
            self.i += 1


ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^\]]*\])?\+?=")
PROGRAM = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.+-]*$")
SEPARATORS = {"\n", ";", "&", "&&", "||", "|", "|&", "(", ")", ";;", ";&"}


def unquote(word):
    return re.sub(r"""^(['"])(.*)\1$""", r"\2", word)


def shell_runners(text):
    """The functions of a script that run their arguments as a command ("$@" after N shifts):
    name -> N, the arguments before the command."""
    runners = {}
    for m in re.finditer(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)\s*\{(.*)$", text, re.M):
        body = m.group(2)
        if "}" not in body:  # a body of several lines ends at a brace of its own
            end = re.compile(r"^\}", re.M).search(text, m.end())
            body = text[m.end():end.start() if end else len(text)]
        run = re.search(r'(^[ \t]*|[!;&|][ \t]*|\b(?:then|do|if|exec)[ \t]+)"\$@"', body, re.M)
        if run:
            runners[m.group(1)] = len(re.findall(r"\bshift\b", body[:run.start()]))
    return runners


def shell_programs(text, where, found, functions, runners, first_line=1):
    """Adds (program, where:line) for each command word of the shell text."""
    heredocs = []
    nested = []
    lexer = ShellLexer(text, lambda inner, line: nested.append((inner, line)),
                       lambda body, line: heredocs.append((body, line)))
    lexer.line = first_line
    tokens = lexer.tokens()
    for inner, line in nested:
        shell_programs(inner, where, found, functions, runners, line)
    for body, line in heredocs:
        spawned_programs(body, where, found, line)

    # Function definitions first: NAME ( ) anywhere, or `function NAME`.
    for k, (kind, value, _) in enumerate(tokens):
        if kind == "word" and k + 2 < len(tokens) and tokens[k + 1][1] == "(" \
                and tokens[k + 2][1] == ")":
            functions.add(value)
        if value == "function" and k + 1 < len(tokens):
            functions.add(tokens[k + 1][1])

    loops = {}  # for VAR in WORDS: what `command -v "$VAR"` checks
    at_command = True
    case_depth = []  # per open `case`: True while reading patterns
    k = 0
    while k < len(tokens):
        kind, value, line = tokens[k]
        if kind == "op":
            if value in (";;", ";&") and case_depth:
                case_depth[-1] = True
            elif value == ")" and case_depth and case_depth[-1]:
                case_depth[-1] = False
            if value in SEPARATORS:
                at_command = True
            elif value in ("<", ">", ">>", "<<<", "<&", ">&", "&>"):
                k += 1  # the redirection's target
            k += 1
            continue
        if case_depth and case_depth[-1]:
            if value == "esac":
                case_depth.pop()
            k += 1
            continue
        if not at_command:
            k += 1
            continue
        word = unquote(value)
        if word == "case":
            while k < len(tokens) and tokens[k][1] != "in":
                k += 1
            case_depth.append(True)
            k += 1
            continue
        if word == "esac" and case_depth:
            case_depth.pop()
            k += 1
            continue
        if word == "for":
            var = unquote(tokens[k + 1][1]) if k + 1 < len(tokens) else ""
            k += 2
            words = []
            if k < len(tokens) and tokens[k][1] == "in":
                k += 1
                while k < len(tokens) and tokens[k][0] == "word":
                    words.append(unquote(tokens[k][1]))
                    k += 1
            loops[var] = words
            continue
        if word in ("[[", "[", "test"):
            close = {"[[": "]]", "[": "]"}.get(word)
            while k < len(tokens) and tokens[k][1] != close and tokens[k][1] not in SEPARATORS:
                k += 1
            at_command = False
            continue
        if word in ("if", "then", "else", "elif", "do", "while", "until", "!", "{", "}", "fi",
                    "done", "time") or ASSIGNMENT.match(word) or re.match(r"^\d*[<>]", word):
            k += 1
            continue
        if k + 2 < len(tokens) and tokens[k + 1][1] == "(" and tokens[k + 2][1] == ")":
            k += 3  # a function's definition
            continue
        if word in ("$sudo", "${sudo}"):  # sudo when not root, else nothing
            k += 1
            continue
        if word in runners:  # the script's own function that runs its arguments
            k += 1 + runners[word]
            continue
        if word == "command" and k + 1 < len(tokens) and tokens[k + 1][1] in ("-v", "-V"):
            checked = unquote(tokens[k + 2][1]) if k + 2 < len(tokens) else ""
            names = loops.get(checked[1:].strip("{}"), []) if checked.startswith("$") else [checked]
            for name in names:
                add(found, name, f"{where}:{line}")
            k += 3
            at_command = False
            continue
        if word in WRAPPERS:
            if word not in SHELL_WORDS:
                add(found, word, f"{where}:{line}")
            takes_value = WRAPPERS[word]
            k += 1
            if word == "timeout":
                while k < len(tokens) and unquote(tokens[k][1]).startswith("-"):
                    k += 2 if unquote(tokens[k][1]) in takes_value else 1
                k += 1  # the duration
            elif word == "taskset":
                while k < len(tokens) and unquote(tokens[k][1]).startswith("-"):
                    k += 2 if unquote(tokens[k][1]) in takes_value else 1
                if "-c" not in [unquote(t[1]) for t in tokens[max(0, k - 2):k]]:
                    k += 1  # a mask
            else:
                while k < len(tokens) and tokens[k][0] == "word" and (
                        unquote(tokens[k][1]).startswith("-") or ASSIGNMENT.match(
                            unquote(tokens[k][1]))):
                    k += 2 if unquote(tokens[k][1]) in takes_value else 1
            continue
        at_command = False
        k += 1
        if "$" in word or word in SHELL_WORDS or word in functions:
            continue
        if "/" in word:
            if word.startswith("/"):
                add(found, word, f"{where}:{line}")
            continue  # the project's own programs and scripts
        add(found, word, f"{where}:{line}")


def add(found, program, where):
    if program and (PROGRAM.match(program) or program.startswith("/")):
        found.setdefault(program, where)


# --- Python, JavaScript and CMake --------------------------------------------------------------

SPAWNS = [
    r"""subprocess\.\w+\(\s*\[\s*["']([^"']+)["']""",
    r"""Popen\(\s*\[\s*["']([^"']+)["']""",
    r"""shutil\.which\(\s*["']([^"']+)["']""",
    r"""\b(?:execFileSync|execFile|spawnSync|spawn)\(\s*["']([^"']+)["']""",
    r"""\bcommand -v ([A-Za-z0-9_.+-]+)""",
]


def spawned_programs(text, where, found, first_line=1):
    for pattern in SPAWNS:
        for m in re.finditer(pattern, text):
            line = text.count("\n", 0, m.start()) + first_line
            add(found, m.group(1), f"{where}:{line}")
    # for tool in ("xdotool", "import"): ... shutil.which(tool)
    for m in re.finditer(r"for (\w+) in \(([^)]*)\):[\s\S]{0,200}?shutil\.which\(\1\)", text):
        line = text.count("\n", 0, m.start()) + first_line
        for name in re.findall(r"""["']([^"']+)["']""", m.group(2)):
            add(found, name, f"{where}:{line}")


CMAKE_KEYWORDS = {"NAMES", "NAMES_PER_DIR", "HINTS", "PATHS", "PATH_SUFFIXES", "DOC", "REQUIRED",
                  "NO_DEFAULT_PATH", "NO_CACHE", "NO_SYSTEM_ENVIRONMENT_PATH", "VALIDATOR",
                  "ENV", "REGISTRY_VIEW", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH",
                  "NO_PACKAGE_ROOT_PATH", "NO_CMAKE_SYSTEM_PATH", "CMAKE_FIND_ROOT_PATH_BOTH"}


def cmake_targets(text):
    """The executables a build file makes: COMMAND runs those by their target's name."""
    return set(re.findall(r"add_executable\(\s*([\w.+-]+)", text))


def cmake_programs(text, where, found, targets):
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"find_program\(\s*\w+\s+([^)]*)\)", text, re.S):
        line = text.count("\n", 0, m.start()) + 1
        for name in m.group(1).split():
            if name in CMAKE_KEYWORDS:
                if name == "NAMES":
                    continue
                break
            add(found, name, f"{where}:{line}")
    for m in re.finditer(r"\bCOMMAND\s+([^\s)\"$]+)", text):
        line = text.count("\n", 0, m.start()) + 1
        if "/" not in m.group(1) and m.group(1) not in targets:
            add(found, m.group(1), f"{where}:{line}")


# --- Packages ------------------------------------------------------------------------------

def listed_packages(path, installed):
    """The packages of every group. One kept "unless" a program is there counts where it is
    installed or the program is missing: the set-up skips it only where another package brought
    the program."""
    names = []
    for line in read(path).splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0].startswith("["):
            continue
        if len(words) == 3 and words[1] == "unless" and words[0] not in installed \
                and shutil.which(words[2], path=SYSTEM_PATH):
            continue
        names.append(words[0])
    return names


def installed_packages():
    """name -> (priority, essential, [dependency groups], [provides])."""
    fields = "${Package}\t${Priority}\t${Essential}\t${Pre-Depends}, ${Depends}\t${Provides}" \
             "\t${db:Status-Abbrev}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f", fields], capture_output=True, text=True,
                         check=True).stdout
    packages = {}
    for row in out.splitlines():
        name, priority, essential, depends, provides, status = row.split("\t")
        if not status.startswith("ii"):
            continue
        groups = [[re.split(r"[\s:(]", alt.strip())[0] for alt in group.split("|")]
                  for group in depends.split(",") if group.strip()]
        packages[name] = (priority, essential, groups,
                          [re.split(r"[\s(]", p.strip())[0] for p in provides.split(",")
                           if p.strip()])
    return packages


def covered_packages(listed, packages):
    """The listed packages and everything they pull in, and the base system."""
    providers = {}
    for name, (_, _, _, provides) in packages.items():
        for virtual in provides:
            providers.setdefault(virtual, []).append(name)
    covered = {n for n, (priority, essential, _, _) in packages.items()
               if priority == "required" or essential == "yes"}
    todo = list(listed)
    while todo:
        name = todo.pop()
        if name in covered and name not in listed:
            continue
        covered.add(name)
        for group in packages.get(name, ("", "", [], []))[2]:
            # The installed alternatives of a group, real or virtual.
            for alt in group:
                for real in ([alt] if alt in packages else []) + providers.get(alt, []):
                    if real not in covered:
                        todo.append(real)
    return covered


def owner_candidates(path):
    """The names dpkg may know a program's file by: merged /usr, and an alternative's target."""
    candidates = [path, os.path.realpath(path)]
    for p in list(candidates):
        for a, b in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
            if p.startswith(a):
                candidates.append(b + p[len(a):])
            elif p.startswith(b):
                candidates.append(a + p[len(b):])
    return candidates


def owners(paths):
    """file -> the package that holds it, from one dpkg query for all of them."""
    out = subprocess.run(["dpkg-query", "-S", *paths], capture_output=True, text=True).stdout
    held = {}
    for line in out.splitlines():
        if line.startswith("diversion") or ": " not in line:
            continue
        package, path = line.split(": ", 1)
        held[path] = package.split(",")[0].split(":")[0].strip()
    return held


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    packages_file = os.path.join(root, "scripts", "lib", "packages.txt")
    if "--packages" in sys.argv:
        packages_file = sys.argv[sys.argv.index("--packages") + 1]
    if shutil.which("dpkg-query") is None:
        print("skipped: no dpkg here (the set-up is Debian's)")
        return 77
    packages = installed_packages()
    listed = listed_packages(packages_file, packages)
    if "--without" in sys.argv:
        listed.remove(sys.argv[sys.argv.index("--without") + 1])
    absent = [p for p in listed if p not in packages]
    if absent:
        print("skipped: the set-up's packages are not all installed here (scripts/setup --web):",
              " ".join(absent))
        return 77
    covered = covered_packages(listed, packages)

    found = {}
    functions = set()
    targets = set()
    files = [(p, k) for p, k in project_files(root)
             if os.path.abspath(p) != os.path.abspath(__file__)]
    # The sourced libraries' functions count as every script's own.
    library = os.path.join(root, "scripts", "lib")
    shared_runners = {}
    for path, kind in files:
        if kind == "shell" and path.startswith(library):
            shared_runners.update(shell_runners(read(path)))
    for path, kind in files:
        if kind == "cmake":
            targets |= cmake_targets(read(path))
        if kind == "shell":
            for m in re.finditer(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)", read(path), re.M):
                functions.add(m.group(1))
    for path, kind in files:
        where = os.path.relpath(path, root)
        text = read(path)
        if kind == "shell":
            runners = dict(shared_runners, **shell_runners(text))
            shell_programs(text, where, found, functions, runners)
            spawned_programs(text, where, found)
        elif kind == "cmake":
            cmake_programs(text, where, found, targets)
        else:
            spawned_programs(text, where, found)

    problems = []
    checked = []
    paths = {}
    for program, where in sorted(found.items()):
        path = program if program.startswith("/") else shutil.which(program, path=SYSTEM_PATH)
        if path is None or not os.path.exists(path):
            problems.append(f"{program}: run by {where}, but no Debian package here provides it "
                            f"and the set-up installs none that does")
        else:
            paths[program] = path
    held = owners(sorted({c for p in paths.values() for c in owner_candidates(p)}))
    for program, path in paths.items():
        where = found[program]
        package = next((held[c] for c in owner_candidates(path) if c in held), None)
        if package is None:
            problems.append(f"{program}: run by {where}, but {path} belongs to no Debian package")
        elif package not in covered:
            problems.append(f"{program}: run by {where}, from the Debian package {package}, "
                            f"which the set-up does not install: add {package} to "
                            f"scripts/lib/packages.txt")
        else:
            checked.append(f"{program} ({package})")
    print(f"setup programs: {len(found)} programs run by the build, the scripts and the tests")
    print("  " + ", ".join(checked))
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
