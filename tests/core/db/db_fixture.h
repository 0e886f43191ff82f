#pragma once

#include "core/db/db.h"

#include "support/coro.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test {

// A fresh program database in a temporary folder for each test, with the clock pinned.
class DbTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarvik.release.db"));
    qint64 nowMicros = 1'714'557'600'000'000; // 2024-05-01 12:00:00 in Prague

    void SetUp() override {
        DB::clockMicros = [this] { return nowMicros; };
        DB::useDatabase(DB::openAt(path));
    }
    void TearDown() override {
        DB::useDatabase(nullptr);
        DB::clockMicros = [] { return QDateTime::currentMSecsSinceEpoch() * 1000; };
    }
};

} // namespace test
