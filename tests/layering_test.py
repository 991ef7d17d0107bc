#!/usr/bin/env python3
"""Checks that every #include in the sources points down the layers and never into another
library's private files. Run with the project root; prints each bad include and exits 1.

Layers, bottom up: engine modules; toolkit; calendar; shell; gamemode; menus, leaderboard and
each game; app. A folder may include its own files and anything of a lower layer; the engine
includes no game code; games never include each other; nobody outside an engine module includes
its src/ folder. Tests and benchmarks may include anything public.
"""
import pathlib
import re
import sys

LAYERS = {"engine": 0, "toolkit": 1, "calendar": 2, "shell": 3, "gamemode": 4,
          "menus": 5, "leaderboard": 5, "minigames": 5, "app": 6}
SOURCE_FOLDERS = ["engine", "toolkit", "calendar", "shell", "gamemode", "menus", "leaderboard",
                  "minigames", "app", "tests", "bench", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def library_of(path):
    """The library a project path belongs to: ("engine", "core"), ("minigames", "whack"),
    ("shell", None) ... or None for a path outside the layered code (tests, bench, tools)."""
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in LAYERS:
        return None
    if parts[0] in ("engine", "minigames") and len(parts) > 1:
        return (parts[0], parts[1])
    return (parts[0], None)


def target_of(include):
    """The project path an include names: "engine/core/x.h" is published from
    engine/core/include/engine/core/x.h; "engine/physics/src/x.h" is that file itself."""
    parts = pathlib.PurePosixPath(include).parts
    if len(parts) >= 3 and parts[0] == "engine" and parts[2] == "src":
        return include, True
    return include, False


def verdict(source, include):
    """None when `source` may include `include`, else why not."""
    mine = library_of(source)
    target, private = target_of(include)
    theirs = library_of(target)
    if include.startswith("../") or "/../" in include:
        if mine is not None:
            return "a relative include leaves the folder"
        return None
    if private and (mine is None or mine != theirs):
        return "includes another library's private header"
    if mine is None or theirs is None or mine == theirs:
        return None
    if mine[0] == "engine" and theirs[0] == "engine":
        return None  # the engine's own link graph orders its modules
    if mine[0] == "minigames" and theirs[0] == "minigames":
        return "a game includes another game"
    if LAYERS[theirs[0]] >= LAYERS[mine[0]]:
        return f"includes {theirs[0]}/, which is not below {mine[0]}/"
    return None


SELF_CHECK = [
    ("shell/menu.cpp", "gamemode/game_mode.h", False),
    ("gamemode/game_mode.cpp", "shell/loading_screen.h", True),
    ("minigames/whack/whack.cpp", "minigames/tetris/tetris.h", False),
    ("minigames/whack/whack.cpp", "minigames/whack/whack.h", True),
    ("minigames/whack/whack.cpp", "engine/physics/src/bullet_world.h", False),
    ("engine/physics/src/bodies.cpp", "engine/physics/src/bullet_world.h", True),
    ("engine/core/src/world.cpp", "toolkit/tl_behaviour.h", False),
    ("engine/ui/src/root.cpp", "engine/core.h", True),
    ("menus/menu_start.cpp", "leaderboard/leaderboard_manager.h", False),
    ("app/src/game.cpp", "minigames/whack/register.h", True),
    ("tests/calendar/x_test.cpp", "minigames/tetris/tetris.h", True),
    ("tests/calendar/x_test.cpp", "engine/physics/src/bullet_world.h", False),
    ("toolkit/a.cpp", "../shell/b.h", False),
]


def main(root):
    bad = [f"checker: {s} -> {i}: expected {'allowed' if ok else 'refused'}"
           for s, i, ok in SELF_CHECK if (verdict(s, i) is None) != ok]
    for folder in SOURCE_FOLDERS:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in (".h", ".hpp", ".cpp") or not file.is_file():
                continue
            source = file.relative_to(root).as_posix()
            for include in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
                why = verdict(source, include)
                if why:
                    bad.append(f"{source}: #include \"{include}\": {why}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
