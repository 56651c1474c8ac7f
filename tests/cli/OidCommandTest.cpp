// quorvel-cli oid: names to numbers and back with a MIB file in the program folder's MIBS.
#include <gtest/gtest.h>

#include "agents/MibTestSupport.h"
#include "cli/CliTestSupport.h"

using namespace quorvel::test;

// Each argument gets its own output line in argument order, as "input = translation". A name
// becomes a dotted number, with or without the module prefix. A dotted number comes back as the
// module-qualified name. The test MIB is written into the temporary program folder that runCli is
// given.
TEST(CliOid, TranslatesBothWaysAndFailsOnAnUnknownOne) {
    QTemporaryDir home;
    ASSERT_TRUE(writeTestMib(home.path()));
    CliRun run = runCli({QStringLiteral("oid"), QStringLiteral("QUORVEL-TEST-MIB::qtLocation.0"),
                         QStringLiteral("qtCount.0"), QStringLiteral("1.3.6.1.4.1.99999.2.0")},
                        home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("QUORVEL-TEST-MIB::qtLocation.0 = 1.3.6.1.4.1.99999.1.0\n"
                                      "qtCount.0 = 1.3.6.1.4.1.99999.2.0\n"
                                      "1.3.6.1.4.1.99999.2.0 = QUORVEL-TEST-MIB::qtCount.0\n"));
    // With an unknown name after a known one, the known one is still printed. The exit code
    // becomes 1, and stderr names the argument that could not be translated.
    run = runCli({QStringLiteral("oid"), QStringLiteral("qtCount.0"), QStringLiteral("noSuchName.0")},
                 home.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("qtCount.0 = 1.3.6.1.4.1.99999.2.0\n"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("noSuchName.0")));
}
