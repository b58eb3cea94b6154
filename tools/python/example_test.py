"""An example QA test of fireline through its driver; copy it and change it.

Run it with the game's executable in FIRELINE (scripts/test does):
    FIRELINE=build/release/app/fireline python3 tools/python/example_test.py
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fireline_driver import DriverError, Socket, Spawned, WaitTimeout  # noqa: E402

FIRELINE = os.environ.get("FIRELINE", "fireline")
LEVEL_ONE = "LevelSelection/Levels/Level1"
PLAY = "LevelSelection/StartMission/Play"
ACCEPT = "UI/MissionPanel/Accept"


class LevelOne(unittest.TestCase):
    def setUp(self):
        self.data = tempfile.TemporaryDirectory(prefix="fireline-qa-")
        self.game = Socket.launch(FIRELINE, ["--drive", "--data-dir", self.data.name, "--seed", "7"])

    def tearDown(self):
        self.assertEqual(self.game.close(), 0)
        self.data.cleanup()

    def test_the_briefing_opens_and_accepting_it_starts_the_tutorial(self):
        game = self.game
        game.load("LevelSelection")
        game.wait(active=LEVEL_ONE)
        self.assertEqual(game.find(name="Level1")[0]["path"], LEVEL_ONE)
        game.press(LEVEL_ONE)
        game.wait(active=PLAY)
        game.press(PLAY)
        frames = game.wait(active=ACCEPT, frames=1200)
        self.assertGreater(frames, 0)
        self.assertEqual(game.scene()["scene"], "GamePlay")
        game.press(ACCEPT)
        game.wait(field="count", type="Tutorial", equals=0, frames=300)
        self.assertEqual(game.get("Statistics", "KillEnemyCount"), 0)

    def test_refusals_raise_with_the_drivers_message(self):
        with self.assertRaises(DriverError) as refused:
            self.game.press("Nowhere/Button")
        self.assertIn("Nowhere/Button", refused.exception.error)
        with self.assertRaises(WaitTimeout):
            self.game.wait(scene="GamePlay", frames=5)
        self.assertEqual(self.game.scene()["frame"], 5, "the refused press ran no frame; the wait ran its five")

    def test_saved_progress_can_be_set_read_and_deleted(self):
        game = self.game
        game.store_set("score", "int", 1200)
        self.assertEqual(game.store_get("score", "int"), 1200)
        self.assertTrue(game.store_delete("score"))
        self.assertFalse(game.store_delete("score"))
        self.assertEqual(game.store_get("score", "int"), 0)

    def test_time_scale_slows_game_time(self):
        game = self.game
        game.time_scale(0.5)
        clock = game.step(60)
        self.assertAlmostEqual(clock["time"], 0.5)
        self.assertAlmostEqual(clock["unscaledTime"], 1.0)


class OverPipes(unittest.TestCase):
    def test_the_same_commands_over_standard_input(self):
        with tempfile.TemporaryDirectory(prefix="fireline-qa-") as data:
            game = Spawned(FIRELINE, ["--data-dir", data])
            self.assertEqual(game.hello()["protocol"], 2)
            self.assertEqual(game.advance(1)["frame"], 60)
            self.assertEqual(game.close(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
