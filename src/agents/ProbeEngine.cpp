/*
 * Runs SNMP GETs for many table rows at once with net-snmp's single-session API, keeping at most
 * options.concurrency requests in flight. Each request gets a Slot whose phase moves from engine
 * discovery (v3 only), through waiting for its USM user entry, to the GET and Done. onResponse
 * records answers in the slot, and the loop in ProbeEngine::run advances phases, opens sessions
 * and turns finished slots into results. Library calls are made with netSnmpMutex held, while
 * onResult runs outside it. v3 rows share the library's user entry for one engine ID and user name
 * only when their credentials are equal.
 */
#include "agents/ProbeEngine.h"

#include <sys/select.h>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "agents/NetSnmp.h"

// net-snmp's headers come last: they define macros of common words.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace quorvel::agents {

namespace {

// The longest the loop waits before it looks at the cancel flag again.
constexpr long kSliceUs = 50000;

// Links an ASN.1 type byte to the name printed in results and to the ValueKind the fit rule uses.
struct TypeName {
    u_char type;
    const char* name;
    ValueKind kind;
};
// Value types as net-snmp's tools print them.
constexpr TypeName kTypes[] = {
    {ASN_INTEGER, "INTEGER", ValueKind::Integer},      {ASN_COUNTER, "Counter32", ValueKind::Unsigned},
    {ASN_GAUGE, "Gauge32", ValueKind::Unsigned},       {ASN_TIMETICKS, "Timeticks", ValueKind::Unsigned},
    {ASN_COUNTER64, "Counter64", ValueKind::Unsigned}, {ASN_UINTEGER, "UInteger32", ValueKind::Unsigned},
    {ASN_OCTET_STR, "STRING", ValueKind::Text},        {ASN_IPADDRESS, "IpAddress", ValueKind::Text},
    {ASN_OBJECT_ID, "OID", ValueKind::Text},           {ASN_OPAQUE, "Opaque", ValueKind::Other},
    {ASN_BIT_STR, "BITS", ValueKind::Other},           {ASN_NULL, "NULL", ValueKind::Other},
};

// Exceptions in a response's variable: the object is not there.
constexpr u_char kMissingTypes[] = {SNMP_NOSUCHOBJECT, SNMP_NOSUCHINSTANCE, SNMP_ENDOFMIBVIEW};

// Reports that mean the agent refused the v3 credentials.
constexpr int kAuthReports[] = {
    SNMPERR_AUTHENTICATION_FAILURE,    SNMPERR_UNKNOWN_USER_NAME,
    SNMPERR_UNSUPPORTED_SEC_LEVEL,     SNMPERR_DECRYPTION_ERR,
    SNMPERR_USM_UNKNOWNSECURITYNAME,   SNMPERR_USM_UNSUPPORTEDSECURITYLEVEL,
    SNMPERR_USM_AUTHENTICATIONFAILURE, SNMPERR_USM_DECRYPTIONERROR,
};

struct Protocol {
    const oid* id;
    size_t length;
};
// Called only when auth is not None; every value other than MD5 selects HMAC-SHA1.
Protocol authProtocol(SnmpAuthProtocol auth) {
    return auth == SnmpAuthProtocol::MD5 ? Protocol{usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN}
                                         : Protocol{usmHMACSHA1AuthProtocol, USM_AUTH_PROTO_SHA_LEN};
}
// Called only when priv is not None; every value other than DES selects AES.
Protocol privProtocol(SnmpPrivProtocol priv) {
    return priv == SnmpPrivProtocol::DES ? Protocol{usmDESPrivProtocol, USM_PRIV_PROTO_DES_LEN}
                                         : Protocol{usmAESPrivProtocol, USM_PRIV_PROTO_AES_LEN};
}

QString sessionError(netsnmp_session* session) {
    int sysErr = 0;
    int snmpErr = 0;
    char* text = nullptr;
    // The text comes back allocated by the library and is released here with free; a null text
    // gives "unknown error".
    snmp_error(session, &sysErr, &snmpErr, &text);
    QString message = QString::fromLocal8Bit(text ? text : "unknown error");
    std::free(text);
    return message;
}

QString objidText(const oid* id, size_t length) {
    QStringList parts;
    // Prints the sub-identifiers dotted without a leading dot, so {1,3,6} becomes "1.3.6".
    for (size_t i = 0; i < length; ++i) parts << QString::number(id[i]);
    return parts.join(QLatin1Char('.'));
}

// The OID text as sub-identifiers; false when it is not a dotted number.
bool parseOid(const QString& text, std::vector<oid>& out) {
    out.clear();
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // Needs 2 to MAX_OID_LEN parts, each within 32 bits. An empty part, as in ".1.3" or "1..3",
    // fails toULongLong and rejects the whole text.
    if (parts.size() < 2 || parts.size() > MAX_OID_LEN) return false;
    for (const QString& part : parts) {
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok);
        if (!ok || value > 0xFFFFFFFFULL) return false;
        out.push_back(static_cast<oid>(value));
    }
    return true;
}

// One request in flight: for version 3 first the engine discovery, then the GET.
struct Slot {
    // Discover waits for the engine ID, WaitUser waits for a free or matching USM user entry, Get
    // waits for the GET's answer, and Done means `result` holds the outcome.
    enum class Phase { Discover, WaitUser, Get, Done };
    // Both point into run's arguments, which outlive every slot.
    const ProbeRequest* request = nullptr;
    const ProbeOptions* options = nullptr;
    // The snmp_sess_open handle. A v3 slot closes its discovery session and gets a new handle for
    // the GET.
    void* handle = nullptr;
    Phase phase = Phase::Get;
    bool answered = false;  // the callback ran for the request of the current phase
    QByteArray engineId;
    ProbeResult result;

    // Sets status and message and ends the slot; fields filled earlier, such as agentType, are
    // kept.
    void finish(ProbeStatus status, const QString& message = QString()) {
        result.status = status;
        result.message = message;
        phase = Phase::Done;
    }
    bool holdsUser = false;  // counted among the sessions of its USM user
    // Engine ID and user name, the pair the library finds its USM user entries by.
    [[nodiscard]] std::pair<QByteArray, QByteArray> userKey() const { return {engineId, request->user}; }
    // What the library's USM user entry is made from: rows that agree can share it.
    [[nodiscard]] std::tuple<int, int, QByteArray, QByteArray> credentials() const {
        // Protocols and both passwords. Two rows with equal tuples would build the same keys, so
        // they may use one library entry at the same time.
        return {static_cast<int>(request->auth), static_cast<int>(request->priv), request->authPass,
                request->privPass};
    }
};

// Reads only the first variable, the one the GET asked for.
void readValue(Slot& slot, const netsnmp_variable_list* var) {
    ProbeResult& r = slot.result;
    if (std::ranges::find(kMissingTypes, var->type) != std::end(kMissingTypes)) {
        slot.finish(ProbeStatus::NoSuchObject,
                    QStringLiteral("No Such Object available on this agent at this OID"));
        return;
    }
    const auto* type = std::ranges::find(kTypes, var->type, &TypeName::type);
    r.agentType = type != std::end(kTypes) ? QString::fromLatin1(type->name)
                                           : QStringLiteral("0x%1").arg(var->type, 2, 16, QLatin1Char('0'));
    const ValueKind kind = type != std::end(kTypes) ? type->kind : ValueKind::Other;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    qsizetype textBytes = 0;
    switch (var->type) {
        case ASN_INTEGER:
            signedValue = *var->val.integer;
            r.value = QString::number(signedValue);
            break;
        case ASN_COUNTER64:
            // Counter64 arrives as two 32-bit halves: high 1 and low 2 give 4294967298.
            unsignedValue = std::uint64_t{var->val.counter64->high} << 32 | var->val.counter64->low;
            r.value = QString::number(unsignedValue);
            break;
        case ASN_IPADDRESS:
            // With fewer than 4 bytes the value stays empty, so textBytes is 0.
            if (var->val_len >= 4) {
                const u_char* b = var->val.string;
                r.value = QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
            }
            textBytes = r.value.size();
            break;
        case ASN_OBJECT_ID:
            // val_len is in bytes, so it is divided by sizeof(oid) to count the sub-identifiers.
            r.value = objidText(var->val.objid, var->val_len / sizeof(oid));
            textBytes = r.value.size();
            break;
        case ASN_OCTET_STR:
        case ASN_OPAQUE:
        case ASN_BIT_STR: {
            const QByteArray bytes(reinterpret_cast<const char*>(var->val.string),
                                   static_cast<qsizetype>(var->val_len));
            r.value = QString::fromUtf8(bytes);
            // textBytes counts raw bytes rather than characters, so a UTF-8 "é" counts 2 toward
            // Num Bytes.
            textBytes = bytes.size();
            break;
        }
        default:
            if (kind == ValueKind::Unsigned) {
                // The remaining unsigned types (Counter32, Gauge32, Timeticks, UInteger32) are
                // read as a long and masked to 32 bits. NULL and unknown types leave the value
                // empty.
                unsignedValue = static_cast<unsigned long>(*var->val.integer) & 0xFFFFFFFFUL;
                r.value = QString::number(unsignedValue);
            }
            break;
    }
    // Ok only says the agent returned a value; applyFitRule then decides `fits` and may set the
    // message.
    slot.phase = Slot::Phase::Done;
    r.status = ProbeStatus::Ok;
    applyFitRule(r, kind, signedValue, unsignedValue, textBytes, slot.request->integerType,
                 slot.request->numBytes);
}

// A report in answer to the GET. The USM credential errors in kAuthReports become AuthFailure and
// any other report becomes Error, each with the library's text for that report.
void readReport(Slot& slot, netsnmp_pdu* pdu) {
    const int report = snmpv3_get_report_type(pdu);
    const QString text = QString::fromLatin1(snmp_api_errstring(report));
    slot.finish(std::ranges::find(kAuthReports, report) != std::end(kAuthReports) ? ProbeStatus::AuthFailure
                                                                                  : ProbeStatus::Error,
                text);
}

// Called from snmp_sess_read or snmp_sess_timeout inside run's loop, so the net-snmp lock is held.
// `magic` is the Slot passed at send time. Every branch returns 1.
int onResponse(int operation, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic) {
    auto& slot = *static_cast<Slot*>(magic);
    // The library may call more than once for one answer (a security report, then the message),
    // and also tells of each resend.
    if (slot.answered || slot.phase == Slot::Phase::Done) return 1;
    // A resend changes nothing; the slot keeps waiting for its answer.
    if (operation == NETSNMP_CALLBACK_OP_RESEND) return 1;
    // Cleared again when the next phase's request is sent, so each phase takes exactly one answer.
    slot.answered = true;
    if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
        // An agent that answered the discovery but not the encrypted request could not decrypt it.
        if (slot.phase == Slot::Phase::Get && slot.request->priv != SnmpPrivProtocol::None &&
            !slot.engineId.isEmpty()) {
            slot.finish(ProbeStatus::AuthFailure,
                        QStringLiteral("No answer to the encrypted request after the agent answered the "
                                       "discovery: privacy password or mode not accepted"));
        } else {
            slot.finish(ProbeStatus::Timeout,
                        QStringLiteral("Timeout: No Response from %1").arg(slot.request->address));
        }
        return 1;
    }
    if (!pdu || operation == NETSNMP_CALLBACK_OP_SEND_FAILED) {
        slot.finish(ProbeStatus::Error, QStringLiteral("the request could not be sent"));
        return 1;
    }
    if (slot.phase == Slot::Phase::Discover) {
        // The agent's report to the discovery request carries its engine ID.
        if (pdu->securityEngineIDLen > 0) {
            // The slot stays in Discover with `answered` set; run's loop closes this session and
            // moves the slot to WaitUser.
            slot.engineId = QByteArray(reinterpret_cast<const char*>(pdu->securityEngineID),
                                       static_cast<qsizetype>(pdu->securityEngineIDLen));
        } else {
            slot.finish(ProbeStatus::Error, QStringLiteral("Unable to determine the agent's engine ID"));
        }
        return 1;
    }
    if (pdu->command == SNMP_MSG_REPORT) {
        readReport(slot, pdu);
    } else if (pdu->errstat == SNMP_ERR_NOSUCHNAME) {
        slot.finish(ProbeStatus::NoSuchObject, QString::fromLatin1(snmp_errstring(pdu->errstat)));
    } else if (pdu->errstat != SNMP_ERR_NOERROR) {
        slot.finish(ProbeStatus::Error, QString::fromLatin1(snmp_errstring(pdu->errstat)));
    } else if (!pdu->variables) {
        slot.finish(ProbeStatus::Error, QStringLiteral("empty response"));
    } else {
        readValue(slot, pdu->variables);
    }
    return 1;
}

// The USM user without name that engine discovery requests are sent as.
void ensureDiscoveryUser() {
    static char empty[] = "";
    // The nameless user without an engine ID is added once and then kept in the library's list.
    if (usm_get_user(nullptr, 0, empty)) return;
    struct usmUser* user = usm_create_user();
    if (!user) return;
    user->name = strdup("");
    user->secName = strdup("");
    usm_add_user(user);
}

// The session every request of the slot shares the settings of.
void baseSession(netsnmp_session& s, const Slot& slot, QByteArray& peer) {
    // s.peername points into `peer`, so the caller keeps `peer` alive until snmp_sess_open has
    // been called.
    snmp_sess_init(&s);
    peer = QStringLiteral("udp:%1:%2").arg(slot.request->address).arg(slot.options->port).toLatin1();
    s.peername = peer.data();
    // timeoutMs is in milliseconds and the library wants microseconds: 1500 ms becomes 1500000.
    s.timeout = static_cast<long>(slot.options->timeoutMs) * 1000L;
    s.retries = slot.options->retries;
}

// Sends a GET with one null-valued variable for the row's OID on the slot's open session. It
// returns false, with the slot finished, when the OID is not a dotted number or the send fails.
bool sendGet(Slot& slot) {
    std::vector<oid> name;
    if (!parseOid(slot.request->oid, name)) {
        slot.finish(ProbeStatus::Error, QStringLiteral("not a numeric OID"));
        return false;
    }
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    snmp_add_null_var(pdu, name.data(), name.size());
    // When the send succeeds the library owns the PDU; only a failed send leaves it to be freed
    // here.
    if (snmp_sess_async_send(slot.handle, pdu, onResponse, &slot) == 0) {
        slot.finish(ProbeStatus::Error, sessionError(snmp_sess_session(slot.handle)));
        snmp_free_pdu(pdu);
        return false;
    }
    // Cleared only after the send, so onResponse takes the answer to this request.
    slot.answered = false;
    return true;
}

// v1 and v2c need no discovery: the session opens and the GET goes out at once.
void openCommunity(Slot& slot) {
    netsnmp_session s;
    QByteArray peer;
    baseSession(s, slot, peer);
    // A copy, because the session takes a non-const pointer to the community bytes.
    QByteArray community = slot.request->community;
    // 1 selects v1; run sends only 2 as the other value here, which selects v2c.
    s.version = slot.request->version == 1 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
    s.community = reinterpret_cast<u_char*>(community.data());
    s.community_len = static_cast<size_t>(community.size());
    slot.handle = snmp_sess_open(&s);
    if (!slot.handle) {
        slot.finish(ProbeStatus::Error, sessionError(&s));
        return;
    }
    slot.phase = Slot::Phase::Get;
    sendGet(slot);
}

// Starts v3 engine discovery with a noAuth GET that has an empty user name and no variables. The
// agent's report carries its engine ID.
void openDiscovery(Slot& slot) {
    ensureDiscoveryUser();
    netsnmp_session s;
    QByteArray peer;
    baseSession(s, slot, peer);
    char emptyName[] = "";
    s.version = SNMP_VERSION_3;
    // DONT_PROBE keeps snmp_sess_open from discovering by itself and blocking; the discovery is
    // sent asynchronously below instead.
    s.flags |= SNMP_FLAGS_DONT_PROBE;
    s.securityName = emptyName;
    s.securityNameLen = 0;
    s.securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    slot.handle = snmp_sess_open(&s);
    if (!slot.handle) {
        slot.finish(ProbeStatus::Error, sessionError(&s));
        return;
    }
    slot.phase = Slot::Phase::Discover;
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    pdu->securityName = strdup("");
    pdu->securityNameLen = 0;
    pdu->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    pdu->securityModel = SNMP_SEC_MODEL_USM;
    if (snmp_sess_async_send(slot.handle, pdu, onResponse, &slot) == 0) {
        slot.finish(ProbeStatus::Error, sessionError(snmp_sess_session(slot.handle)));
        snmp_free_pdu(pdu);
    }
    // Cleared even after a failed send. The slot is then Done, and run reports it.
    slot.answered = false;
}

// Opens the authenticated session once the engine ID is known. The library keeps one USM user
// per engine ID and name, keyed from the first session that made it: unless rows with the same
// credentials are using it (`shareUser`), it is made anew so each row's own passwords are used.
void openVersion3(Slot& slot, bool shareUser) {
    const ProbeRequest& req = *slot.request;
    netsnmp_session s;
    QByteArray peer;
    baseSession(s, slot, peer);
    QByteArray user = req.user;
    QByteArray engine = slot.engineId;
    s.version = SNMP_VERSION_3;
    s.flags |= SNMP_FLAGS_DONT_PROBE;
    s.securityName = user.data();
    s.securityNameLen = static_cast<size_t>(user.size());
    s.securityEngineID = reinterpret_cast<u_char*>(engine.data());
    s.securityEngineIDLen = static_cast<size_t>(engine.size());
    // Without auth the level is noAuthNoPriv whatever priv says; auth without priv gives
    // authNoPriv.
    s.securityLevel = req.auth == SnmpAuthProtocol::None   ? SNMP_SEC_LEVEL_NOAUTH
                      : req.priv == SnmpPrivProtocol::None ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                                           : SNMP_SEC_LEVEL_AUTHPRIV;
    if (req.auth != SnmpAuthProtocol::None) {
        const Protocol auth = authProtocol(req.auth);
        s.securityAuthProto = const_cast<oid*>(auth.id);
        s.securityAuthProtoLen = auth.length;
        s.securityAuthKeyLen = USM_AUTH_KU_LEN;
        QByteArray pass = req.authPass;
        // generate_Ku hashes the password into a key with the auth protocol. Short passwords are
        // refused here, before any session opens.
        if (generate_Ku(auth.id, static_cast<u_int>(auth.length), reinterpret_cast<u_char*>(pass.data()),
                        static_cast<size_t>(pass.size()), s.securityAuthKey,
                        &s.securityAuthKeyLen) != SNMPERR_SUCCESS) {
            slot.finish(ProbeStatus::Error,
                        QStringLiteral("the authentication password cannot be used (8 characters at least)"));
            return;
        }
        if (req.priv != SnmpPrivProtocol::None) {
            const Protocol priv = privProtocol(req.priv);
            s.securityPrivProto = const_cast<oid*>(priv.id);
            s.securityPrivProtoLen = priv.length;
            s.securityPrivKeyLen = USM_PRIV_KU_LEN;
            QByteArray privPass = req.privPass;
            // The privacy key is also derived with the auth protocol's hash, as USM does.
            if (generate_Ku(auth.id, static_cast<u_int>(auth.length),
                            reinterpret_cast<u_char*>(privPass.data()), static_cast<size_t>(privPass.size()),
                            s.securityPrivKey, &s.securityPrivKeyLen) != SNMPERR_SUCCESS) {
                slot.finish(ProbeStatus::Error,
                            QStringLiteral("the privacy password cannot be used (8 characters at least)"));
                return;
            }
        }
    }
    // When the entry is not shared, any old entry for this engine and user is removed, so
    // create_user_from_session builds a new one from this row's keys.
    if (struct usmUser* old = shareUser ? nullptr
                                        : usm_get_user(reinterpret_cast<const u_char*>(engine.constData()),
                                                       static_cast<size_t>(engine.size()), user.data())) {
        usm_remove_user(old);
        usm_free_user(old);
    }
    slot.handle = snmp_sess_open(&s);
    if (!slot.handle) {
        slot.finish(ProbeStatus::Error, sessionError(&s));
        return;
    }
    // With the engine ID given the library does not probe, and so does not make the user.
    if (create_user_from_session(snmp_sess_session(slot.handle)) != SNMPERR_SUCCESS) {
        slot.finish(ProbeStatus::Error, QStringLiteral("the USM user could not be made"));
        return;
    }
    slot.phase = Slot::Phase::Get;
    sendGet(slot);
}

void closeSession(Slot& slot) {
    // A slot without a handle is left as it is. Clearing the handle makes a second call do
    // nothing.
    if (slot.handle) snmp_sess_close(slot.handle);
    slot.handle = nullptr;
}

}  // namespace

// Returns false only when cancelled. onResult gets results in the order the slots finish, not the
// request order, and never while the lock is held. Rows in flight or not started when the cancel
// is seen get no result.
bool ProbeEngine::run(const std::vector<ProbeRequest>& requests, const ProbeOptions& options,
                      const ResultHandler& onResult, const std::atomic<bool>& cancel) {
    {
        const std::lock_guard lock(netSnmpMutex());
        ensureNetSnmp();
    }
    // A concurrency of 0 or less still runs one request at a time.
    const size_t limit = static_cast<size_t>(std::max(1, options.concurrency));
    std::vector<std::unique_ptr<Slot>> active;
    // v3 users whose GET is in flight: per engine ID and user name, the credentials the library's
    // user entry holds and how many sessions use it. Rows with other passwords wait for it.
    struct UserUse {
        std::tuple<int, int, QByteArray, QByteArray> credentials;
        int sessions = 0;
    };
    std::map<std::pair<QByteArray, QByteArray>, UserUse> usersInUse;
    std::vector<ProbeResult> done;
    size_t next = 0;
    bool cancelled = false;

    // Results gathered under the lock are handed out only after it is released, so onResult never
    // runs inside a library call.
    const auto deliver = [&] {
        for (const ProbeResult& r : done) onResult(r);
        done.clear();
    };

    while (true) {
        // Checked once per pass, so a cancel is seen within about one 50 ms slice plus the time
        // spent reading answers.
        if (cancel.load()) {
            cancelled = true;
            break;
        }
        std::unique_lock lock(netSnmpMutex());
        // Start requests up to the limit; preset ones are reported without asking anyone.
        while (active.size() < limit && next < requests.size()) {
            const ProbeRequest& req = requests[next++];
            // Preset rows use no slot and no limit place; their result goes straight to `done`.
            if (req.preset != ProbeStatus::Ok) {
                ProbeResult r;
                r.row = req.row;
                r.oid = req.oid;
                r.status = req.preset;
                r.message = req.presetMessage;
                done.push_back(r);
                continue;
            }
            auto slot = std::make_unique<Slot>();
            // The pointer into `requests` stays valid because the caller's vector outlives this
            // call.
            slot->request = &req;
            slot->options = &options;
            slot->result.row = req.row;
            slot->result.oid = req.oid;
            // Any version other than 1 or 2 is handled as v3.
            if (req.version == 1 || req.version == 2) {
                openCommunity(*slot);
            } else {
                openDiscovery(*slot);
            }
            active.push_back(std::move(slot));
        }

        // Move each slot on: discovered engines open their GET, finished slots are reported.
        for (auto& slot : active) {
            // Only a discovery that got an engine ID moves on; one that failed is already Done.
            if (slot->phase == Slot::Phase::Discover && slot->answered && !slot->engineId.isEmpty()) {
                closeSession(*slot);
                slot->phase = Slot::Phase::WaitUser;
            }
            if (slot->phase == Slot::Phase::WaitUser) {
                const auto use = usersInUse.find(slot->userKey());
                const bool shared = use != usersInUse.end();
                // The entry can be taken when it is free or holds identical credentials. Otherwise
                // the slot stays in WaitUser and is tried again on the next pass, until the
                // entry's last session ends.
                if (!shared || use->second.credentials == slot->credentials()) {
                    UserUse& entry = usersInUse[slot->userKey()];
                    entry.credentials = slot->credentials();
                    ++entry.sessions;
                    slot->holdsUser = true;
                    // holdsUser is set before opening. If openVersion3 finishes the slot with an
                    // error, the Done check just below releases the count in this same pass.
                    openVersion3(*slot, shared);
                }
            }
            // Also catches slots finished during this pass, whether by openVersion3 or by a failed
            // send.
            if (slot->phase == Slot::Phase::Done) {
                closeSession(*slot);
                // When the last session using an entry ends, its key is freed, so a waiting row
                // with other passwords can take it.
                if (slot->holdsUser && --usersInUse[slot->userKey()].sessions == 0)
                    usersInUse.erase(slot->userKey());
                done.push_back(slot->result);
            }
        }
        std::erase_if(active, [](const auto& slot) { return slot->phase == Slot::Phase::Done; });
        if (active.empty() && next >= requests.size()) {
            lock.unlock();
            deliver();
            break;
        }
        // Worked out before waiting. If slots freed places this pass and requests remain, select
        // does not block, so the next pass starts them at once.
        const bool startedMore = active.size() < limit && next < requests.size();

        // Wait for an answer or the next retry, at most one slice.
        fd_set fds;
        FD_ZERO(&fds);
        int numfds = 0;
        // At most one slice, shortened when a session's next retry or timeout comes sooner.
        timeval wait{0, kSliceUs};
        for (const auto& slot : active) {
            if (!slot->handle) continue;
            timeval tv{0, 0};
            int block = 1;
            // Adds the session's socket to `fds`. When `block` comes back cleared, `tv` holds the
            // time to that session's next timeout.
            snmp_sess_select_info(slot->handle, &numfds, &fds, &tv, &block);
            if (!block && timercmp(&tv, &wait, <)) wait = tv;
        }
        lock.unlock();
        deliver();
        if (startedMore) wait = timeval{0, 0};
        // Returns early once any watched socket can be read. With numfds 0 it only sleeps for
        // `wait`.
        const int ready = select(numfds, &fds, nullptr, nullptr, &wait);

        lock.lock();
        for (const auto& slot : active) {
            if (!slot->handle) continue;
            // Every session is handed the same `fds` set and reads only its own socket from it.
            if (ready > 0) snmp_sess_read(slot->handle, &fds);
            // Resends or times out requests whose time has passed; a timeout reaches onResponse
            // from here.
            if (slot->phase != Slot::Phase::Done) snmp_sess_timeout(slot->handle);
        }
    }

    // Only a cancel leaves slots active. Their sessions are closed and their results are not
    // delivered.
    const std::lock_guard lock(netSnmpMutex());
    for (auto& slot : active) closeSession(*slot);
    return !cancelled;
}

}  // namespace quorvel::agents
