#pragma once

#include "core/db/db.h"
#include "core/misc/clock.h"

#include "support/coro.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test {

// A fresh program database in a temporary folder for each test, with the clock pinned.
class DbTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarvik.release.db"));
    misc::ManualClock clock{1'714'557'600'000'000}; // 2024-05-01 12:00:00 in Prague
    misc::ScopedClock clockInUse{clock};

    void SetUp() override { DB::useDatabase(DB::openAt(path)); }
    void TearDown() override { DB::useDatabase(nullptr); }
};

} // namespace test
