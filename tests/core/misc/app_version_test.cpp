/*
 * Checks that misc::appVersion is non-empty and equals TARVIK_VERSION cut at its first '+', so no
 * build suffix shows.
 */
#include "core/misc/app_version.h"

#include <gtest/gtest.h>

TEST(AppVersion, IsTheProductVersionWithoutBuildSuffix) {
    const QString v = misc::appVersion();
    EXPECT_FALSE(v.isEmpty());
    EXPECT_FALSE(v.contains(QLatin1Char('+')));
    EXPECT_EQ(v, QStringLiteral(TARVIK_VERSION).section(QLatin1Char('+'), 0, 0));
}
