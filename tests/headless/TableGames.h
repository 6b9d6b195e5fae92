/*
 * Builds headless table games and plays text scripts in them, handing back each run's summary
 * together with the trace it wrote.
 */
#pragma once
// The headless table game for tests, with or without the telephone's tutorial, and scripted runs
// with their traces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HeadlessGame.h"
#include "TableScene.h"
#include "TableSceneTelephone.h"
#include "core/Engine.h"

inline HeadlessGame TableGame(bool tutorial = true) {
    return HeadlessGame(
        [tutorial] {
            TableScene::SetTutorialEnabled(tutorial);
            TableScene::Register(eng::Engine::Current());
        },
        TableScene::Name);
}

struct ScriptRun {
    RunSummary summary;
    std::string trace;
};

inline ScriptRun RunScript(const std::string& text, bool tutorial, std::uint64_t seed) {
    std::string error;
    auto script = ParsePlayScript(text, "test", error);
    EXPECT_TRUE(script) << error;
    // A script that does not parse records a failure and yields an empty run, so the caller's own
    // checks still execute.
    if (!script) return {};
    std::FILE* file = std::tmpfile();
    HeadlessGame game = TableGame(tutorial);
    ScriptRun run;
    run.summary = game.Play(seed, &*script, GameOptions::Autoplay::None, file);
    // Reading after writing needs a reposition; c is an int so that EOF stays distinct from a 0xFF
    // byte.
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) run.trace += static_cast<char>(c);
    std::fclose(file);
    return run;
}
