// MIB names: a MIB file the test writes into a MIBS folder, names to numbers and back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "agents/MibNames.h"
#include "agents/MibTestSupport.h"

using namespace quorvel::agents;

TEST(MibNames, NamesAndNumbersBothWays) {
    QTemporaryDir home;
    ASSERT_TRUE(quorvel::test::writeTestMib(home.path()));
    // Names do not resolve before loadMibs has read any MIB.
    EXPECT_FALSE(numericOid(QStringLiteral("qtLocation.0")));  // nothing read before first use
    loadMibs(mibFolders(home.path()));
    struct Case {
        const char* input;
        const char* numeric;
    };
    // A module-qualified name, a bare name, and a numeric OID that passes through unchanged.
    for (const Case c : {Case{"QUORVEL-TEST-MIB::qtLocation.0", "1.3.6.1.4.1.99999.1.0"},
                         {"qtCount.0", "1.3.6.1.4.1.99999.2.0"},
                         {"1.3.6.1.4.1.99999.2.0", "1.3.6.1.4.1.99999.2.0"}}) {
        EXPECT_EQ(numericOid(QString::fromLatin1(c.input)), QString::fromLatin1(c.numeric)) << c.input;
    }
    EXPECT_EQ(symbolicName(QStringLiteral("1.3.6.1.4.1.99999.1.0")),
              QStringLiteral("QUORVEL-TEST-MIB::qtLocation.0"));
    // A number without an instance suffix maps to the module's own node name.
    EXPECT_EQ(symbolicName(QStringLiteral("1.3.6.1.4.1.99999")),
              QStringLiteral("QUORVEL-TEST-MIB::quorvelTest"));
    // An undefined node under the test MIB and a number under another enterprise both have no
    // name.
    for (const char* unknown : {"1.3.6.1.4.1.99999.7.0", "1.3.6.1.4.1.88888.1.0"}) {
        EXPECT_FALSE(symbolicName(QString::fromLatin1(unknown))) << unknown;
    }
    // An unknown bare name, an unknown name in a known module and an empty string all give no
    // number.
    for (const char* unknown : {"nothing.0", "QUORVEL-TEST-MIB::nothing", ""}) {
        EXPECT_FALSE(numericOid(QString::fromLatin1(unknown))) << unknown;
    }
}
