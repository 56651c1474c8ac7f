#include "agents/NetSnmp.h"

#include <QDir>

// net-snmp's headers come last: they define macros of common words.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace quorvel::agents {

std::mutex& netSnmpMutex() {
    static std::mutex mutex;
    return mutex;
}

void ensureNetSnmp() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    // Nothing of the machine's or user's net-snmp configuration takes part, nothing is stored.
    struct Flag {
        int which;
        int value;
    };
    constexpr Flag kFlags[] = {
        {NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1},
        {NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1},
        {NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1},
        {NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1},
        {NETSNMP_DS_LIB_MIB_ERRORS, 0},
    };
    for (const Flag& f : kFlags) netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, f.which, f.value);
    netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
    // The library creates folders under its persistent directory even when it stores nothing:
    // keep them out of the system's folders.
    static const QByteArray persistent =
        QDir(QDir::tempPath()).filePath(QStringLiteral("quorvel-net-snmp")).toLocal8Bit();
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, persistent.constData());
    // No MIB module is read at set-up: MIB names load their files when first asked for.
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIBDIRS, "");
    // The library writes to standard error when it has no log handler: give it one that drops all.
    snmp_disable_log();
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
    init_snmp("quorvel");
}

}  // namespace quorvel::agents
