#include "pargen/ui/UParGen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>

#include "pargen/ParGenCheck.h"
#include "pargen/ui/CollapsiblePanel.h"
#include "shell/Identity.h"
#include "ui/TitleBand.h"
#include "review/PayloadFit.h"

namespace quorvel {
namespace {

constexpr int kLabelWidth = 173;
constexpr int kLabelHeight = 17;
constexpr int kFieldWidth = 238;
constexpr int kFieldHeight = 22;
constexpr int kCheckHeight = 18;
constexpr int kOctetWidth = 55;
constexpr int kOctetX[4] = {191, 252, 313, 374};
// A field stands this much higher than its row's label.
constexpr int kFieldRaise = 3;
// Space under the last control of a panel.
constexpr int kPanelBottomMargin = 12;
constexpr int kFullCheckWidth = TFParGen::kFieldX + kFieldWidth - TFParGen::kLabelX;

// Keeps an edit's text in one letter case, whether typed, pasted or put in by the program.
class LetterCaseValidator final : public QValidator {
public:
    enum class Case { Keep, Upper, Lower };

    LetterCaseValidator(QObject* parent, Case letterCase) : QValidator(parent), case_(letterCase) {}

    State validate(QString& input, int& pos) const override {
        if (case_ == Case::Upper) input = input.toUpper();
        if (case_ == Case::Lower) input = input.toLower();
        pos = std::min(pos, static_cast<int>(input.size()));
        return Acceptable;
    }

private:
    Case case_;
};

// Shows list items with their tabs as blanks: a tab in a drop-down list would jump to a far tab
// stop and push the rest of the text out of sight. The items themselves keep their tabs.
class ItemTextDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return QStyledItemDelegate::displayText(value, locale).replace(u'\t', u' ');
    }
};

bool isHexDigit(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The record field each control edits.
struct FieldControl {
    QString ParGenRecord::*member;
    const char* control;
};
using R = ParGenRecord;
constexpr FieldControl kFieldControls[] = {
    {&R::Eth_Conn_Device_Name, "E_EthConn_Device_Name"},
    {&R::Eth_Conn_DHCP_Cable, "CB_EthConn_En_DHCP_Cable"},
    {&R::Eth_Conn_DHCP_WiFi, "CB_EthConn_En_DHCP_WiFi"},
    {&R::Eth_Conn_Enable_DNS, "CB_EthConn_Enable_DNS"},
    {&R::Eth_Conn_Primary_DNS1, "E_EthConn_Pri_DNS_IP1"},
    {&R::Eth_Conn_Primary_DNS2, "E_EthConn_Pri_DNS_IP2"},
    {&R::Eth_Conn_Primary_DNS3, "E_EthConn_Pri_DNS_IP3"},
    {&R::Eth_Conn_Primary_DNS4, "E_EthConn_Pri_DNS_IP4"},
    {&R::Eth_Conn_Secondary_DNS1, "E_EthConn_Sec_DNS_IP1"},
    {&R::Eth_Conn_Secondary_DNS2, "E_EthConn_Sec_DNS_IP2"},
    {&R::Eth_Conn_Secondary_DNS3, "E_EthConn_Sec_DNS_IP3"},
    {&R::Eth_Conn_Secondary_DNS4, "E_EthConn_Sec_DNS_IP4"},
    {&R::LoRa_RF_Band, "CB_LoRa_RF_Band"},
    {&R::LoRa_Network_Type, "CB_LoRa_Network_Type"},
    {&R::LoRa_Adaptive_DataRate, "CB_LoRa_Adaptive_DataRate"},
    {&R::LoRa_DataRate, "CB_LoRa_DataRate"},
    {&R::LoRa_Transmission_Type, "CB_LoRa_Transmission_Type"},
    {&R::LoRa_Payload_Size, "E_LoRa_Payload_Size"},
    {&R::LoRa_Activation_Method, "CB_LoRa_Activation_Method"},
    {&R::LoRa_Device_Address, "E_LoRa_Device_Address"},
    {&R::LoRa_JoinEUI, "E_LoRa_JoinEUI"},
    {&R::LoRa_Network_Session_Key, "E_LoRa_Network_Session_Key"},
    {&R::LoRa_Application_Session_Key, "E_LoRa_Application_Session_Key"},
    {&R::LoRa_Application_Key, "E_LoRa_Application_Key"},
    {&R::LoRa_FPort, "CB_LoRa_FPort"},
    {&R::LoRa_Frequency_SubBand, "CB_LoRa_FrequencySubBand"},
    {&R::SNMP_Manager_IP1, "E_SNMP_Manager_IP1"},
    {&R::SNMP_Manager_IP2, "E_SNMP_Manager_IP2"},
    {&R::SNMP_Manager_IP3, "E_SNMP_Manager_IP3"},
    {&R::SNMP_Manager_IP4, "E_SNMP_Manager_IP4"},
    {&R::SNMP_Manager_SM1, "E_SNMP_Manager_SM1"},
    {&R::SNMP_Manager_SM2, "E_SNMP_Manager_SM2"},
    {&R::SNMP_Manager_SM3, "E_SNMP_Manager_SM3"},
    {&R::SNMP_Manager_SM4, "E_SNMP_Manager_SM4"},
    {&R::SNMP_Manager_GAT1, "E_SNMP_Manager_GAT1"},
    {&R::SNMP_Manager_GAT2, "E_SNMP_Manager_GAT2"},
    {&R::SNMP_Manager_GAT3, "E_SNMP_Manager_GAT3"},
    {&R::SNMP_Manager_GAT4, "E_SNMP_Manager_GAT4"},
    {&R::SNMP_Manager_EN_GAT, "CB_SNMP_Manager_GAT"},
    {&R::SNMP_Manager_Name_of_Station, "E_SNMP_Manager_NameStation"},
};

// Hex edits with their lengths (digits), and the other limited edits.
struct LimitedEdit {
    const char* name;
    int maxLength;
    LetterCaseValidator::Case letterCase;
};
constexpr LimitedEdit kLimitedEdits[] = {
    {"E_EthConn_Device_Name", 31, LetterCaseValidator::Case::Keep},
    {"E_LoRa_Device_Address", 8, LetterCaseValidator::Case::Upper},
    {"E_LoRa_JoinEUI", 16, LetterCaseValidator::Case::Upper},
    {"E_LoRa_Network_Session_Key", 32, LetterCaseValidator::Case::Upper},
    {"E_LoRa_Application_Session_Key", 32, LetterCaseValidator::Case::Upper},
    {"E_LoRa_Application_Key", 32, LetterCaseValidator::Case::Upper},
    {"E_SNMP_Manager_NameStation", 15, LetterCaseValidator::Case::Lower},
};

// Controls of the LoRa panel below the band row: label (none for a check box) and field.
struct LoRaRowNames {
    lora::LoRaRow row;
    const char* label;
    const char* field;
};
constexpr LoRaRowNames kLoRaRowNames[] = {
    {lora::LoRaRow::FrequencySubBand, "L_LoRa_FrequencySubBand", "CB_LoRa_FrequencySubBand"},
    {lora::LoRaRow::NetworkType, "L_LoRa_Network_Type", "CB_LoRa_Network_Type"},
    {lora::LoRaRow::AdaptiveDataRate, nullptr, "CB_LoRa_Adaptive_DataRate"},
    {lora::LoRaRow::DataRate, "L_LoRa_DataRate", "CB_LoRa_DataRate"},
    {lora::LoRaRow::TransmissionType, "L_LoRa_Transmission_Type", "CB_LoRa_Transmission_Type"},
    {lora::LoRaRow::PayloadSize, "L_LoRa_Payload_Size", "E_LoRa_Payload_Size"},
    {lora::LoRaRow::JoinEUI, "L_LoRa_JoinEUI", "E_LoRa_JoinEUI"},
    {lora::LoRaRow::ActivationMethod, "L_LoRa_Activation_Method", "CB_LoRa_Activation_Method"},
    {lora::LoRaRow::DeviceAddress, "L_LoRa_Device_Address", "E_LoRa_Device_Address"},
    {lora::LoRaRow::NetworkSessionKey, "L_LoRa_Network_Session_Key", "E_LoRa_Network_Session_Key"},
    {lora::LoRaRow::ApplicationSessionKey, "L_LoRa_Application_Session_Key",
     "E_LoRa_Application_Session_Key"},
    {lora::LoRaRow::ApplicationKey, "L_LoRa_Application_Key", "E_LoRa_Application_Key"},
    {lora::LoRaRow::FPort, "L_LoRa_FPort", "CB_LoRa_FPort"},
};

// Focus order of the controls, panel by panel.
constexpr const char* kTabOrder[] = {
    "E_EthConn_Device_Name", "CB_EthConn_En_DHCP_Cable", "CB_EthConn_En_DHCP_WiFi", "CB_EthConn_Enable_DNS",
    "E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2", "E_EthConn_Pri_DNS_IP3", "E_EthConn_Pri_DNS_IP4",
    "E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2", "E_EthConn_Sec_DNS_IP3", "E_EthConn_Sec_DNS_IP4",
    // LoRaWAN: display order, the sub-band list last
    "CB_LoRa_RF_Band", "CB_LoRa_Network_Type", "CB_LoRa_Adaptive_DataRate", "CB_LoRa_DataRate",
    "CB_LoRa_Transmission_Type", "E_LoRa_Payload_Size", "E_LoRa_JoinEUI", "CB_LoRa_Activation_Method",
    "E_LoRa_Device_Address", "E_LoRa_Network_Session_Key", "E_LoRa_Application_Session_Key",
    "E_LoRa_Application_Key", "CB_LoRa_FPort", "CB_LoRa_FrequencySubBand",
    // SNMP manager
    "CB_SNMP_Manager_GAT", "E_SNMP_Manager_NameStation", "E_SNMP_Manager_GAT1", "E_SNMP_Manager_GAT2",
    "E_SNMP_Manager_GAT3", "E_SNMP_Manager_GAT4", "E_SNMP_Manager_SM4", "E_SNMP_Manager_SM3",
    "E_SNMP_Manager_SM2", "E_SNMP_Manager_SM1", "E_SNMP_Manager_IP1", "E_SNMP_Manager_IP2",
    "E_SNMP_Manager_IP3", "E_SNMP_Manager_IP4", "Btn_OK", "Btn_Cancel"};

// Octet fields in which a "." jumps on, chain by chain.
const std::vector<std::vector<const char*>> kOctetChains = {
    {"E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2", "E_EthConn_Pri_DNS_IP3", "E_EthConn_Pri_DNS_IP4",
     "E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2", "E_EthConn_Sec_DNS_IP3", "E_EthConn_Sec_DNS_IP4"},
    {"E_SNMP_Manager_IP1", "E_SNMP_Manager_IP2", "E_SNMP_Manager_IP3", "E_SNMP_Manager_IP4",
     "E_SNMP_Manager_SM1", "E_SNMP_Manager_SM2", "E_SNMP_Manager_SM3", "E_SNMP_Manager_SM4",
     "E_SNMP_Manager_GAT1", "E_SNMP_Manager_GAT2", "E_SNMP_Manager_GAT3", "E_SNMP_Manager_GAT4"},
};

// Sets a flag while the program itself changes controls, so their change reactions stay quiet.
class Updating final {
public:
    explicit Updating(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~Updating() { flag_ = previous_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace

TFParGen::TFParGen(const Program& program, const StringTable& texts, Messages& messages, QWidget* parent)
    : QDialog(parent), program_(program), texts_(texts), messages_(messages) {
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    FormCreate();
}

void TFParGen::FormCreate() {
    createControls();
    L_SW_Code->setText(identity::kSoftwareCode);
    // The width is fixed; the height follows the user.
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    setMinimumHeight(kTitleHeight + kButtonStripHeight + 60);
    resize(kClientWidth, kClientHeight);
    for (CollapsiblePanel* panel : {CP_Ethernet_Connection, CP_LoRa, CP_SNMP_Manager}) panel->hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

QLabel* TFParGen::addLabel(QWidget* parent, const char* name, int y, int text) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(kLabelX, y, kLabelWidth, kLabelHeight);
    textBindings_.push_back({label, text, -1});
    return label;
}

QLineEdit* TFParGen::addEdit(QWidget* parent, const char* name, int y, int hint) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(kFieldX, y, kFieldWidth, kFieldHeight);
    textBindings_.push_back({edit, -1, hint});
    return edit;
}

QComboBox* TFParGen::addCombo(QWidget* parent, const char* name, int y, int hint, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(kFieldX, y, kFieldWidth, kFieldHeight);
    combo->setItemDelegate(new ItemTextDelegate(combo));
    combo->addItems(items);
    textBindings_.push_back({combo, -1, hint});
    return combo;
}

QCheckBox* TFParGen::addCheck(QWidget* parent, const char* name, int y, int width, int text, int hint) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kLabelX, y, width, kCheckHeight);
    textBindings_.push_back({box, text, hint});
    return box;
}

std::vector<QLineEdit*> TFParGen::addOctets(QWidget* parent, const QString& prefix, int y, int firstHint) {
    std::vector<QLineEdit*> octets;
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(prefix + QString::number(i + 1));
        edit->setGeometry(kOctetX[i], y, kOctetWidth, kFieldHeight);
        textBindings_.push_back({edit, -1, firstHint + i});
        octets.push_back(edit);
        if (i > 0) {
            auto* dot = new QLabel(QStringLiteral("."), parent);
            dot->setObjectName(prefix + QStringLiteral("_Dot") + QString::number(i));
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            dot->setGeometry(kOctetX[i - 1] + kOctetWidth, y, kOctetX[i] - kOctetX[i - 1] - kOctetWidth,
                             kFieldHeight);
        }
    }
    return octets;
}

void TFParGen::createControls() {
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    // Title strip
    const TitleBand title = makeTitleBand(this, kClientWidth, kTitleHeight);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    textBindings_.push_back({L_SW_Desc, 401, -1});

    // Panel group
    CPG = new PanelGroup(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CP_Ethernet_Connection = new CollapsiblePanel(QStringLiteral("CP_Ethernet_Connection"));
    CP_LoRa = new CollapsiblePanel(QStringLiteral("CP_LoRa"));
    CP_SNMP_Manager = new CollapsiblePanel(QStringLiteral("CP_SNMP_Manager"));
    for (CollapsiblePanel* panel : {CP_Ethernet_Connection, CP_LoRa, CP_SNMP_Manager}) CPG->addPanel(panel);
    createEthernetPanel();
    createLoRaPanel();
    createSnmpPanel();

    // Button strip
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (QPushButton* button : {Btn_OK, Btn_Cancel}) {
        button->setAutoDefault(false);
        button->resize(110, 28);
    }
    textBindings_.push_back({Btn_OK, 402, 404});
    textBindings_.push_back({Btn_Cancel, 403, 405});
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    for (const FieldControl& field : kFieldControls) {
        fieldBindings_.push_back({field.member, findChild<QWidget*>(QString::fromLatin1(field.control))});
    }
    for (const LimitedEdit& limited : kLimitedEdits) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(limited.name));
        if (limited.letterCase != LetterCaseValidator::Case::Keep) {
            edit->setValidator(new LetterCaseValidator(edit, limited.letterCase));
        }
        if (limited.letterCase == LetterCaseValidator::Case::Upper) hexEdits_.push_back(edit);
        // The limit holds for typing and pasting. A longer text loaded from the file is kept
        // whole (setValues widens the limit for it); as the user shortens it the limit follows.
        const int limit = limited.maxLength;
        textLimits_[edit] = limit;
        edit->setMaxLength(limit);
        connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
            if (edit->maxLength() > limit && text.size() < edit->maxLength()) {
                edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
            }
        });
    }
    hexEdits_.push_back(E_LoRa_Payload_Size);
    for (QLineEdit* edit : hexEdits_) edit->installEventFilter(this);
    for (const auto& chain : kOctetChains) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            auto* edit = findChild<QLineEdit*>(QString::fromLatin1(chain[i]));
            nextOctet_[edit] =
                i + 1 < chain.size() ? findChild<QLineEdit*>(QString::fromLatin1(chain[i + 1])) : nullptr;
            edit->installEventFilter(this);
        }
    }
    for (const LoRaRowNames& names : kLoRaRowNames) {
        loRaRows_.push_back({names.row,
                             names.label ? findChild<QWidget*>(QString::fromLatin1(names.label)) : nullptr,
                             findChild<QWidget*>(QString::fromLatin1(names.field))});
    }
    // The wheel over any control of the group scrolls the group (a list must not change its
    // selection because the mouse passed over it).
    CPG->viewport()->installEventFilter(this);
    for (QWidget* child : CPG->container()->findChildren<QWidget*>()) child->installEventFilter(this);
    applyTabOrder();
    connectReactions();
}

void TFParGen::createEthernetPanel() {
    QWidget* panel = CP_Ethernet_Connection->content();
    auto rowY = [](int row) { return 12 + kRowStep * row; };  // label top of a row
    addLabel(panel, "L_EthConn_Device_Name", rowY(0), 2907);
    addEdit(panel, "E_EthConn_Device_Name", rowY(0) - kFieldRaise, 2908);
    CB_EthConn_En_DHCP_Cable =
        addCheck(panel, "CB_EthConn_En_DHCP_Cable", rowY(1), kFullCheckWidth, 2909, 2910);
    CB_EthConn_En_DHCP_WiFi =
        addCheck(panel, "CB_EthConn_En_DHCP_WiFi", rowY(2), kFullCheckWidth, 2911, 2912);
    addCheck(panel, "CB_EthConn_Enable_DNS", rowY(3), kFullCheckWidth, 2913, 2914);
    addLabel(panel, "L_EthConn_Primary_DNS", rowY(4), 2915);
    addOctets(panel, QStringLiteral("E_EthConn_Pri_DNS_IP"), rowY(4) - kFieldRaise, 2916);
    addLabel(panel, "L_EthConn_Secondary_DNS", rowY(5), 2920);
    E_EthConn_Sec_DNS_IP4 =
        addOctets(panel, QStringLiteral("E_EthConn_Sec_DNS_IP"), rowY(5) - kFieldRaise, 2921)[3];
}

void TFParGen::createLoRaPanel() {
    QWidget* panel = CP_LoRa->content();
    // Only the band row has a fixed place; RePosition_Object_LoRa stacks the others under it.
    addLabel(panel, "L_LoRa_RF_Band", 12, 407);
    CB_LoRa_RF_Band = addCombo(panel, "CB_LoRa_RF_Band", 12 - kFieldRaise, 408, lora::bandNames());
    addLabel(panel, "L_LoRa_FrequencySubBand", 0, 2904);
    addCombo(panel, "CB_LoRa_FrequencySubBand", 0, 2905, lora::subBands());
    addLabel(panel, "L_LoRa_Network_Type", 0, 409);
    addCombo(panel, "CB_LoRa_Network_Type", 0, 410, lora::networkTypes());
    addCheck(panel, "CB_LoRa_Adaptive_DataRate", 0, kFullCheckWidth, 483, 484);
    addLabel(panel, "L_LoRa_DataRate", 0, 485);
    CB_LoRa_DataRate = addCombo(panel, "CB_LoRa_DataRate", 0, 486, {});
    addLabel(panel, "L_LoRa_Transmission_Type", 0, 487);
    addCombo(panel, "CB_LoRa_Transmission_Type", 0, 488, lora::transmissionTypes());
    addLabel(panel, "L_LoRa_Payload_Size", 0, 489);
    E_LoRa_Payload_Size = addEdit(panel, "E_LoRa_Payload_Size", 0, 490);
    E_LoRa_Payload_Size->setReadOnly(true);
    addLabel(panel, "L_LoRa_JoinEUI", 0, 415);
    addEdit(panel, "E_LoRa_JoinEUI", 0, 416);
    addLabel(panel, "L_LoRa_Activation_Method", 0, 411);
    CB_LoRa_Activation_Method =
        addCombo(panel, "CB_LoRa_Activation_Method", 0, 412, lora::activationMethods());
    addLabel(panel, "L_LoRa_Device_Address", 0, 413);
    addEdit(panel, "E_LoRa_Device_Address", 0, 414);
    addLabel(panel, "L_LoRa_Network_Session_Key", 0, 417);
    addEdit(panel, "E_LoRa_Network_Session_Key", 0, 418);
    addLabel(panel, "L_LoRa_Application_Session_Key", 0, 419);
    addEdit(panel, "E_LoRa_Application_Session_Key", 0, 420);
    addLabel(panel, "L_LoRa_Application_Key", 0, 421);
    addEdit(panel, "E_LoRa_Application_Key", 0, 422);
    addLabel(panel, "L_LoRa_FPort", 0, 491);
    CB_LoRa_FPort = addCombo(panel, "CB_LoRa_FPort", 0, 492, lora::fPortModes());
}

void TFParGen::createSnmpPanel() {
    QWidget* panel = CP_SNMP_Manager->content();
    addLabel(panel, "L_SNMP_Manager_IP", 9 + kFieldRaise, 2814);
    const auto ip = addOctets(panel, QStringLiteral("E_SNMP_Manager_IP"), 9, 2815);
    addLabel(panel, "L_SNMP_Manager_SM", 37 + kFieldRaise, 2819);
    const auto sm = addOctets(panel, QStringLiteral("E_SNMP_Manager_SM"), 37, 2820);
    addCheck(panel, "CB_SNMP_Manager_GAT", 66 + kFieldRaise, 175, 2824, 2825);
    const auto gat = addOctets(panel, QStringLiteral("E_SNMP_Manager_GAT"), 66, 2826);
    addLabel(panel, "L_SNMP_Manager_NameStation", 93 + kFieldRaise, 2830);
    E_SNMP_Manager_NameStation = addEdit(panel, "E_SNMP_Manager_NameStation", 93, -1);
    for (const auto* group : {&ip, &sm, &gat})
        snmpOctets_.insert(snmpOctets_.end(), group->begin(), group->end());
}

void TFParGen::applyTabOrder() {
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        QWidget* widget = findChild<QWidget*>(QString::fromLatin1(name));
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void TFParGen::connectReactions() {
    reactions_ = {
        {CB_LoRa_RF_Band,
         {&TFParGen::Change_LoRa_DataRate, &TFParGen::Set_Max_Payload_Size, &TFParGen::Move_GroupBoxs}},
        {CB_LoRa_DataRate, {&TFParGen::Set_Max_Payload_Size}},
        {CB_LoRa_Activation_Method, {&TFParGen::Move_GroupBoxs}},
        {CB_EthConn_En_DHCP_Cable, {&TFParGen::Move_GroupBoxs}},
        {CB_EthConn_En_DHCP_WiFi, {&TFParGen::Move_GroupBoxs}},
    };
    for (const FieldBinding& binding : fieldBindings_) {
        QWidget* control = binding.control;
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
                if (!updating_) On_Change(combo);
            });
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            connect(box, &QCheckBox::toggled, this, [this, box] {
                if (!updating_) On_Click(box);
            });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            connect(edit, &QLineEdit::textChanged, this, [this, edit] {
                if (!updating_) On_Change(edit);
            });
        }
    }
}

void TFParGen::runReactions(QWidget* source) {
    for (const Reaction& reaction : reactions_) {
        if (reaction.source != source) continue;
        for (const Action action : reaction.actions) (this->*action)();
    }
}

void TFParGen::On_Change(QWidget* source) { runReactions(source); }

void TFParGen::On_Click(QWidget* source) { runReactions(source); }

void TFParGen::Order_TAB_Panels() {
    CPG->setPanelOrder({CP_Ethernet_Connection, CP_LoRa, CP_SNMP_Manager});
    // The titles are composed once, here; a later language change leaves them as they are.
    CP_Ethernet_Connection->setTitle(QStringLiteral("1. ") + texts_[2906]);
    CP_LoRa->setTitle(QStringLiteral("2. ") + texts_[406]);
    CP_SNMP_Manager->setTitle(QStringLiteral("3. ") + texts_[2813]);
}

void TFParGen::Move_GroupBoxs() {
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_SNMP_Manager();
}

void TFParGen::RePosition_Object_Ethernet_Connection() {
    CP_Ethernet_Connection->setExpandedHeight(E_EthConn_Sec_DNS_IP4->y() + E_EthConn_Sec_DNS_IP4->height() +
                                              kPanelBottomMargin + CP_Ethernet_Connection->headerHeight());
    CB_EthConn_En_DHCP_WiFi->setEnabled(false);  // this model has no Wi-Fi
}

void TFParGen::RePosition_Object_LoRa() {
    const int band = CB_LoRa_RF_Band->currentIndex();
    const int activation = CB_LoRa_Activation_Method->currentIndex();
    int y = CB_LoRa_RF_Band->y() + kRowStep;
    for (const LoRaRowWidgets& row : loRaRows_) {
        const bool shown = lora::loRaRowVisible(row.row, band, activation);
        if (row.label) row.label->setVisible(shown);
        row.field->setVisible(shown);
        if (!shown) continue;
        if (row.label) {
            row.label->move(kLabelX, y);
            row.field->move(kFieldX, y - kFieldRaise);
        } else {
            row.field->move(kLabelX, y);  // a check box stands where labels stand
        }
        y += kRowStep;
    }
    CP_LoRa->setExpandedHeight(CB_LoRa_FPort->y() + CB_LoRa_FPort->height() + kPanelBottomMargin +
                               CP_LoRa->headerHeight());
}

void TFParGen::RePosition_Object_SNMP_Manager() {
    CP_SNMP_Manager->setExpandedHeight(E_SNMP_Manager_NameStation->y() +
                                       E_SNMP_Manager_NameStation->height() + kPanelBottomMargin +
                                       CP_SNMP_Manager->headerHeight());
    // The octets stay stored and checked while DHCP supplies the address.
    const bool dhcp = CB_EthConn_En_DHCP_Cable->isChecked();
    for (QLineEdit* octet : snmpOctets_) octet->setEnabled(!dhcp);
}

void TFParGen::Change_LoRa_DataRate() {
    const Updating updating(updating_);
    CB_LoRa_DataRate->clear();
    CB_LoRa_DataRate->addItems(lora::dataRateItems(CB_LoRa_RF_Band->currentText()));
    CB_LoRa_DataRate->setCurrentIndex(0);
}

int TFParGen::Find_Max_PayLoad() const {
    return lora::Find_Max_PayLoad(CB_LoRa_RF_Band->currentText(), CB_LoRa_DataRate->currentText());
}

void TFParGen::Set_Max_Payload_Size() {
    const Updating updating(updating_);
    E_LoRa_Payload_Size->setText(QString::number(Find_Max_PayLoad()));
}

void TFParGen::Set_Lang() {
    setWindowTitle(texts_[400]);
    for (const TextBinding& binding : textBindings_) {
        if (binding.text >= 0) {
            if (auto* label = qobject_cast<QLabel*>(binding.widget)) label->setText(texts_[binding.text]);
            if (auto* button = qobject_cast<QAbstractButton*>(binding.widget))
                button->setText(texts_[binding.text]);
        }
        if (binding.hint >= 0) binding.widget->setToolTip(texts_[binding.hint]);
    }
}

ParGenRecord TFParGen::values() const {
    ParGenRecord record;
    for (const FieldBinding& binding : fieldBindings_) {
        QString& value = record.*binding.member;
        if (const auto* edit = qobject_cast<const QLineEdit*>(binding.control)) {
            value = edit->text();
        } else if (const auto* box = qobject_cast<const QCheckBox*>(binding.control)) {
            value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        } else if (const auto* combo = qobject_cast<const QComboBox*>(binding.control)) {
            value = combo->currentIndex() < 0 ? QString() : combo->currentText();
        }
    }
    return record;
}

void TFParGen::setValues(const ParGenRecord& record) {
    const Updating updating(updating_);
    for (const FieldBinding& binding : fieldBindings_) {
        const QString& value = record.*binding.member;
        if (auto* edit = qobject_cast<QLineEdit*>(binding.control)) {
            if (const auto limit = textLimits_.find(edit); limit != textLimits_.end()) {
                edit->setMaxLength(std::max(limit->second, static_cast<int>(value.size())));
            }
            edit->setText(value);
        } else if (auto* box = qobject_cast<QCheckBox*>(binding.control)) {
            box->setChecked(value == QStringLiteral("1"));
        } else if (auto* combo = qobject_cast<QComboBox*>(binding.control)) {
            // The data-rate list belongs to the band set just before it.
            if (combo == CB_LoRa_DataRate) Change_LoRa_DataRate();
            combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }
}

void TFParGen::FormShow() {
    const QString& path = program_.file(ProjectFile::ParGen);
    const ParGenLoad load = loadParGen(path);
    // A file that is not well-formed: say where, open with the defaults; the file is replaced
    // only if the user confirms with OK.
    // The original is copied aside first, so saving over it later can never lose it.
    const bool failed = load.status == xml::LoadStatus::Failed;
    const KeptCopy copy = unreadable_.loaded(path, failed);
    if (failed)
        messages_.error(load.error.message() + QStringLiteral("\n\n") +
                        copy.sentence(texts_[6200], texts_[6201]));
    setValues(editorValues(load));
    Move_GroupBoxs();
    Set_Max_Payload_Size();
}

bool TFParGen::Controllo_Dati() {
    const CheckResult result = quorvel::Controllo_Dati(values(), texts_);
    if (!result.passed) messages_.error(result.message);
    return result.passed;
}

void TFParGen::Btn_OKClick() {
    if (!Controllo_Dati()) return;
    // Advice, not a rule: a payload too small for an enabled uplink rule is the user's choice.
    const ParGenRecord record = values();
    const int maxPayload = lora::Find_Max_PayLoad(record.LoRa_RF_Band, record.LoRa_DataRate);
    if (const auto shortfall =
            review::payloadShortfall(program_.file(ProjectFile::LoRaWAN_SetAccess), maxPayload);
        shortfall && !messages_.question(review::payloadQuestion(*shortfall, maxPayload, texts_))) {
        return;
    }
    if (const std::optional<QString> notKept = unreadable_.beforeSave()) {
        messages_.error(texts_[6201] + u'\n' + *notKept);
        return;
    }
    // The write is atomic: on failure the old file stays whole and the window stays open.
    if (const std::optional<QString> failed = saveParGen(values(), program_.file(ProjectFile::ParGen))) {
        messages_.error(*failed);
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick() { reject(); }

bool TFParGen::KeyPress(QLineEdit* edit, QKeyEvent* event) {
    if (event->text() != QStringLiteral(".")) return false;
    const auto it = nextOctet_.find(edit);
    QLineEdit* next = it == nextOctet_.end() ? nullptr : it->second;
    if (next && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    }
    return true;  // the dot itself is never entered
}

bool TFParGen::OnKeyPress(QKeyEvent* event) {
    // Control keys pass: Backspace, the space and the rest up to code 32, and Delete (code 127).
    constexpr char16_t kDelete = 127;
    const QString text = event->text();
    return std::any_of(text.begin(), text.end(), [](QChar ch) {
        return ch.unicode() > 32 && ch.unicode() != kDelete && !isHexDigit(ch);
    });
}

bool TFParGen::FormMouseWheel(QWheelEvent* event) {
    QWidget* viewport = CPG->viewport();
    if (!viewport->rect().contains(viewport->mapFromGlobal(event->globalPosition().toPoint()))) return false;
    // Whole wheel steps of 120; finer devices add up until a step is complete.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    const int lines = QApplication::wheelScrollLines();
    if (lines >= 1 && steps != 0) CPG->scrollLines(steps * lines);
    return true;
}

void TFParGen::FormResize() {
    CPG->setGeometry(0, kTitleHeight, width(), std::max(height() - kTitleHeight - kButtonStripHeight, 0));
    const int buttonTop = height() - kButtonStripHeight + (kButtonStripHeight - Btn_OK->height()) / 2;
    Btn_OK->move(width() - 243, buttonTop);
    Btn_Cancel->move(width() - 125, buttonTop);
}

void TFParGen::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (const QScreen* screen = this->screen()) {
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        }
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFParGen::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && nextOctet_.contains(edit)) return KeyPress(edit, key);
        if (edit && std::find(hexEdits_.begin(), hexEdits_.end(), edit) != hexEdits_.end())
            return OnKeyPress(key);
    }
    if (event->type() == QEvent::Wheel) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // A list's open pop-up is a window of its own and scrolls itself.
        if (widget && widget->window() == this) return FormMouseWheel(static_cast<QWheelEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorvel
