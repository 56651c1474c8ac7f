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
#include <functional>
#include <optional>

#include "pargen/ParGenCheck.h"
#include "pargen/ui/CollapsiblePanel.h"
#include "review/PayloadFit.h"
#include "shell/Identity.h"
#include "text/LoadMessages.h"
#include "ui/TitleBand.h"
#include "ui/Widgets.h"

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
// The buttons stand at the right edge of the button strip, this far from it and from each other.
constexpr int kButtonRightMargin = 15;
constexpr int kButtonGap = 8;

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

using Case = LetterCaseValidator::Case;
using R = ParGenRecord;

enum class Kind { Label, Edit, List, Check, Octet };

// Where a control's row stands in its panel: the top of the row's label (a field stands
// kFieldRaise higher), or a row of the LoRa stack that RePosition_Object_LoRa places.
struct Place {
    Place(int labelTop) : y(labelTop) {}
    Place(lora::LoRaRow row) : loRaRow(row) {}
    int y = 0;
    std::optional<lora::LoRaRow> loRaRow;
};

// All the window knows about one control of a panel.
struct ControlSpec {
    Kind kind;
    QWidget* panel;
    const char* name;
    Place place;
    int text = -1;                            // caption of a label or check box
    int hint = -1;                            // tooltip
    QString ParGenRecord::*member = nullptr;  // the record field the control edits
    int column = 0;                           // octet fields: 0 to 3 from the left
    int width = kFullCheckWidth;              // check boxes
    QStringList (*items)() = nullptr;         // drop-down lists
    int maxLength = 0;                        // typing limit; 0: none
    Case letterCase = Case::Keep;
    bool hexKeys = false;  // only hex digits and control characters can be typed
    bool isReadOnly = false;
    bool endsChain = false;  // octet fields: a "." here jumps nowhere, else to the next octet field
    std::function<void(QWidget*)> keep = nullptr;  // puts the control into the window's named pointer

    ControlSpec limit(int length, Case letters = Case::Keep) && {
        maxLength = length;
        letterCase = letters;
        return std::move(*this);
    }
    ControlSpec hex() && {
        hexKeys = true;
        return std::move(*this);
    }
    ControlSpec readOnly() && {
        isReadOnly = true;
        return std::move(*this);
    }
    ControlSpec lastOfChain() && {
        endsChain = true;
        return std::move(*this);
    }
    template <typename W>
    ControlSpec as(W*& pointer) && {
        keep = [&pointer](QWidget* widget) { pointer = qobject_cast<W*>(widget); };
        return std::move(*this);
    }
};

ControlSpec label(QWidget* panel, const char* name, Place place, int text) {
    return {.kind = Kind::Label, .panel = panel, .name = name, .place = place, .text = text};
}
// A control that edits `member`.
ControlSpec field(Kind kind, QWidget* panel, const char* name, Place place, int hint, QString R::*member) {
    return {.kind = kind, .panel = panel, .name = name, .place = place, .hint = hint, .member = member};
}
ControlSpec edit(QWidget* panel, const char* name, Place place, int hint, QString R::*member) {
    return field(Kind::Edit, panel, name, place, hint, member);
}
// An edit that takes hex digits only (by key) and keeps them in upper case.
ControlSpec hexEdit(QWidget* panel, const char* name, Place place, int hint, QString R::*member, int digits) {
    return edit(panel, name, place, hint, member).limit(digits, Case::Upper).hex();
}
ControlSpec list(QWidget* panel, const char* name, Place place, int hint, QString R::*member,
                 QStringList (*items)()) {
    ControlSpec decl = field(Kind::List, panel, name, place, hint, member);
    decl.items = items;
    return decl;
}
ControlSpec check(QWidget* panel, const char* name, Place place, int text, int hint, QString R::*member,
                  int width = kFullCheckWidth) {
    ControlSpec decl = field(Kind::Check, panel, name, place, hint, member);
    decl.text = text;
    decl.width = width;
    return decl;
}
ControlSpec octet(QWidget* panel, const char* name, int labelTop, int column, int hint, QString R::*member) {
    ControlSpec decl = field(Kind::Octet, panel, name, labelTop, hint, member);
    decl.column = column;
    return decl;
}

// Creates the control of `decl` at its place; a row of the LoRa stack waits at the panel's top.
QWidget* createControl(const ControlSpec& decl) {
    const int labelTop = decl.place.loRaRow ? 0 : decl.place.y;
    const int fieldTop = decl.place.loRaRow ? 0 : decl.place.y - kFieldRaise;
    const QRect fieldRect(TFParGen::kFieldX, fieldTop, kFieldWidth, kFieldHeight);
    switch (decl.kind) {
        case Kind::Label:
            return makeChild<QLabel>(decl.panel, decl.name,
                                     QRect(TFParGen::kLabelX, labelTop, kLabelWidth, kLabelHeight));
        case Kind::Check:
            return makeChild<QCheckBox>(decl.panel, decl.name,
                                        QRect(TFParGen::kLabelX, labelTop, decl.width, kCheckHeight));
        case Kind::Edit: {
            auto* edit = makeChild<QLineEdit>(decl.panel, decl.name, fieldRect);
            edit->setReadOnly(decl.isReadOnly);
            return edit;
        }
        case Kind::List: {
            auto* combo = makeChild<QComboBox>(decl.panel, decl.name, fieldRect);
            combo->setItemDelegate(new ItemTextDelegate(combo));
            if (decl.items) combo->addItems(decl.items());
            return combo;
        }
        case Kind::Octet: {
            const int x = kOctetX[decl.column];
            auto* edit =
                makeChild<QLineEdit>(decl.panel, decl.name, QRect(x, fieldTop, kOctetWidth, kFieldHeight));
            if (decl.column > 0) {  // the "." between this field and its left neighbour
                const int left = kOctetX[decl.column - 1] + kOctetWidth;
                const QByteArray name =
                    QByteArray(decl.name).chopped(1) + "_Dot" + QByteArray::number(decl.column);
                auto* dot = makeChild<QLabel>(decl.panel, name.constData(),
                                              QRect(left, fieldTop, x - left, kFieldHeight));
                dot->setText(QStringLiteral("."));
                dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            }
            return edit;
        }
    }
    return nullptr;
}

// Focus order of the fields, panel by panel; OK and Cancel follow.
constexpr QString ParGenRecord::*kTabOrder[] = {
    &R::Eth_Conn_Device_Name, &R::Eth_Conn_DHCP_Cable, &R::Eth_Conn_DHCP_WiFi, &R::Eth_Conn_Enable_DNS,
    &R::Eth_Conn_Primary_DNS1, &R::Eth_Conn_Primary_DNS2, &R::Eth_Conn_Primary_DNS3,
    &R::Eth_Conn_Primary_DNS4, &R::Eth_Conn_Secondary_DNS1, &R::Eth_Conn_Secondary_DNS2,
    &R::Eth_Conn_Secondary_DNS3, &R::Eth_Conn_Secondary_DNS4,
    // LoRaWAN: display order, the sub-band list last
    &R::LoRa_RF_Band, &R::LoRa_Network_Type, &R::LoRa_Adaptive_DataRate, &R::LoRa_DataRate,
    &R::LoRa_Transmission_Type, &R::LoRa_Payload_Size, &R::LoRa_JoinEUI, &R::LoRa_Activation_Method,
    &R::LoRa_Device_Address, &R::LoRa_Network_Session_Key, &R::LoRa_Application_Session_Key,
    &R::LoRa_Application_Key, &R::LoRa_FPort, &R::LoRa_Frequency_SubBand,
    // SNMP manager
    &R::SNMP_Manager_EN_GAT, &R::SNMP_Manager_Name_of_Station, &R::SNMP_Manager_GAT1, &R::SNMP_Manager_GAT2,
    &R::SNMP_Manager_GAT3, &R::SNMP_Manager_GAT4, &R::SNMP_Manager_SM4, &R::SNMP_Manager_SM3,
    &R::SNMP_Manager_SM2, &R::SNMP_Manager_SM1, &R::SNMP_Manager_IP1, &R::SNMP_Manager_IP2,
    &R::SNMP_Manager_IP3, &R::SNMP_Manager_IP4};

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
    setMinimumHeight(kTitleBandHeight + kButtonStripHeight + 60);
    resize(kClientWidth, kClientHeight);
    for (CollapsiblePanel* panel : {CP_Ethernet_Connection, CP_LoRa, CP_SNMP_Manager}) panel->hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::createControls() {
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    // Title strip
    const TitleBand title = makeTitleBand(this, kClientWidth);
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
    createPanelControls();

    // Button strip; FormResize places the buttons.
    struct ButtonSpec {
        QPushButton*& button;
        const char* name;
        int caption;
        int hint;
        void (TFParGen::*handler)();
    };
    const ButtonSpec buttons[] = {{Btn_OK, "Btn_OK", 402, 404, &TFParGen::Btn_OKClick},
                                  {Btn_Cancel, "Btn_Cancel", 403, 405, &TFParGen::Btn_CancelClick}};
    for (const ButtonSpec& decl : buttons) {
        decl.button = makeDialogButton(this, decl.name, QPoint());
        textBindings_.push_back({decl.button, decl.caption, decl.hint});
        connect(decl.button, &QPushButton::clicked, this, decl.handler);
    }

    // The wheel over any control of the group scrolls the group (a list must not change its
    // selection because the mouse passed over it).
    CPG->viewport()->installEventFilter(this);
    for (QWidget* child : CPG->container()->findChildren<QWidget*>()) child->installEventFilter(this);
    applyTabOrder();
    connectReactions();
}

void TFParGen::createPanelControls() {
    using enum lora::LoRaRow;
    QWidget* const eth = CP_Ethernet_Connection->content();
    QWidget* const lorawan = CP_LoRa->content();
    QWidget* const snmp = CP_SNMP_Manager->content();
    // Panel by panel in display order. Octet fields are listed in the order a "." jumps along.
    const ControlSpec controls[] = {
        // Ethernet connection: fixed rows
        label(eth, "L_EthConn_Device_Name", 12, 2907),
        edit(eth, "E_EthConn_Device_Name", 12, 2908, &R::Eth_Conn_Device_Name).limit(31),
        check(eth, "CB_EthConn_En_DHCP_Cable", 40, 2909, 2910, &R::Eth_Conn_DHCP_Cable)
            .as(CB_EthConn_En_DHCP_Cable),
        check(eth, "CB_EthConn_En_DHCP_WiFi", 68, 2911, 2912, &R::Eth_Conn_DHCP_WiFi)
            .as(CB_EthConn_En_DHCP_WiFi),
        check(eth, "CB_EthConn_Enable_DNS", 96, 2913, 2914, &R::Eth_Conn_Enable_DNS),
        label(eth, "L_EthConn_Primary_DNS", 124, 2915),
        octet(eth, "E_EthConn_Pri_DNS_IP1", 124, 0, 2916, &R::Eth_Conn_Primary_DNS1),
        octet(eth, "E_EthConn_Pri_DNS_IP2", 124, 1, 2917, &R::Eth_Conn_Primary_DNS2),
        octet(eth, "E_EthConn_Pri_DNS_IP3", 124, 2, 2918, &R::Eth_Conn_Primary_DNS3),
        octet(eth, "E_EthConn_Pri_DNS_IP4", 124, 3, 2919, &R::Eth_Conn_Primary_DNS4),
        label(eth, "L_EthConn_Secondary_DNS", 152, 2920),
        octet(eth, "E_EthConn_Sec_DNS_IP1", 152, 0, 2921, &R::Eth_Conn_Secondary_DNS1),
        octet(eth, "E_EthConn_Sec_DNS_IP2", 152, 1, 2922, &R::Eth_Conn_Secondary_DNS2),
        octet(eth, "E_EthConn_Sec_DNS_IP3", 152, 2, 2923, &R::Eth_Conn_Secondary_DNS3),
        octet(eth, "E_EthConn_Sec_DNS_IP4", 152, 3, 2924, &R::Eth_Conn_Secondary_DNS4)
            .lastOfChain()
            .as(E_EthConn_Sec_DNS_IP4),
        // LoRaWAN: the band row is fixed; RePosition_Object_LoRa stacks the others under it
        label(lorawan, "L_LoRa_RF_Band", 12, 407),
        list(lorawan, "CB_LoRa_RF_Band", 12, 408, &R::LoRa_RF_Band, lora::bandNames).as(CB_LoRa_RF_Band),
        label(lorawan, "L_LoRa_FrequencySubBand", FrequencySubBand, 2904),
        list(lorawan, "CB_LoRa_FrequencySubBand", FrequencySubBand, 2905, &R::LoRa_Frequency_SubBand,
             lora::subBands),
        label(lorawan, "L_LoRa_Network_Type", NetworkType, 409),
        list(lorawan, "CB_LoRa_Network_Type", NetworkType, 410, &R::LoRa_Network_Type, lora::networkTypes),
        check(lorawan, "CB_LoRa_Adaptive_DataRate", AdaptiveDataRate, 483, 484, &R::LoRa_Adaptive_DataRate),
        label(lorawan, "L_LoRa_DataRate", DataRate, 485),
        list(lorawan, "CB_LoRa_DataRate", DataRate, 486, &R::LoRa_DataRate, nullptr).as(CB_LoRa_DataRate),
        label(lorawan, "L_LoRa_Transmission_Type", TransmissionType, 487),
        list(lorawan, "CB_LoRa_Transmission_Type", TransmissionType, 488, &R::LoRa_Transmission_Type,
             lora::transmissionTypes),
        label(lorawan, "L_LoRa_Payload_Size", PayloadSize, 489),
        edit(lorawan, "E_LoRa_Payload_Size", PayloadSize, 490, &R::LoRa_Payload_Size)
            .readOnly()
            .hex()
            .as(E_LoRa_Payload_Size),
        label(lorawan, "L_LoRa_JoinEUI", JoinEUI, 415),
        hexEdit(lorawan, "E_LoRa_JoinEUI", JoinEUI, 416, &R::LoRa_JoinEUI, 16),
        label(lorawan, "L_LoRa_Activation_Method", ActivationMethod, 411),
        list(lorawan, "CB_LoRa_Activation_Method", ActivationMethod, 412, &R::LoRa_Activation_Method,
             lora::activationMethods)
            .as(CB_LoRa_Activation_Method),
        label(lorawan, "L_LoRa_Device_Address", DeviceAddress, 413),
        hexEdit(lorawan, "E_LoRa_Device_Address", DeviceAddress, 414, &R::LoRa_Device_Address, 8),
        label(lorawan, "L_LoRa_Network_Session_Key", NetworkSessionKey, 417),
        hexEdit(lorawan, "E_LoRa_Network_Session_Key", NetworkSessionKey, 418, &R::LoRa_Network_Session_Key,
                32),
        label(lorawan, "L_LoRa_Application_Session_Key", ApplicationSessionKey, 419),
        hexEdit(lorawan, "E_LoRa_Application_Session_Key", ApplicationSessionKey, 420,
                &R::LoRa_Application_Session_Key, 32),
        label(lorawan, "L_LoRa_Application_Key", ApplicationKey, 421),
        hexEdit(lorawan, "E_LoRa_Application_Key", ApplicationKey, 422, &R::LoRa_Application_Key, 32),
        label(lorawan, "L_LoRa_FPort", FPort, 491),
        list(lorawan, "CB_LoRa_FPort", FPort, 492, &R::LoRa_FPort, lora::fPortModes).as(CB_LoRa_FPort),
        // SNMP manager: fixed rows; DHCP disables the octet fields
        label(snmp, "L_SNMP_Manager_IP", 12, 2814),
        octet(snmp, "E_SNMP_Manager_IP1", 12, 0, 2815, &R::SNMP_Manager_IP1),
        octet(snmp, "E_SNMP_Manager_IP2", 12, 1, 2816, &R::SNMP_Manager_IP2),
        octet(snmp, "E_SNMP_Manager_IP3", 12, 2, 2817, &R::SNMP_Manager_IP3),
        octet(snmp, "E_SNMP_Manager_IP4", 12, 3, 2818, &R::SNMP_Manager_IP4),
        label(snmp, "L_SNMP_Manager_SM", 40, 2819),
        octet(snmp, "E_SNMP_Manager_SM1", 40, 0, 2820, &R::SNMP_Manager_SM1),
        octet(snmp, "E_SNMP_Manager_SM2", 40, 1, 2821, &R::SNMP_Manager_SM2),
        octet(snmp, "E_SNMP_Manager_SM3", 40, 2, 2822, &R::SNMP_Manager_SM3),
        octet(snmp, "E_SNMP_Manager_SM4", 40, 3, 2823, &R::SNMP_Manager_SM4),
        check(snmp, "CB_SNMP_Manager_GAT", 69, 2824, 2825, &R::SNMP_Manager_EN_GAT, 175),
        octet(snmp, "E_SNMP_Manager_GAT1", 69, 0, 2826, &R::SNMP_Manager_GAT1),
        octet(snmp, "E_SNMP_Manager_GAT2", 69, 1, 2827, &R::SNMP_Manager_GAT2),
        octet(snmp, "E_SNMP_Manager_GAT3", 69, 2, 2828, &R::SNMP_Manager_GAT3),
        octet(snmp, "E_SNMP_Manager_GAT4", 69, 3, 2829, &R::SNMP_Manager_GAT4).lastOfChain(),
        label(snmp, "L_SNMP_Manager_NameStation", 96, 2830),
        edit(snmp, "E_SNMP_Manager_NameStation", 96, -1, &R::SNMP_Manager_Name_of_Station)
            .limit(15, Case::Lower)
            .as(E_SNMP_Manager_NameStation),
    };
    QLineEdit* chainOpen = nullptr;  // the octet field whose "." jumps to the next one created
    for (const ControlSpec& decl : controls) {
        QWidget* const widget = createControl(decl);
        textBindings_.push_back({widget, decl.text, decl.hint});
        if (decl.keep) decl.keep(widget);
        if (decl.member) fieldBindings_.push_back({decl.member, widget, decl.maxLength});
        if (const std::optional<lora::LoRaRow> row = decl.place.loRaRow) {
            auto entry = std::find_if(loRaRows_.begin(), loRaRows_.end(),
                                      [&](const LoRaRowWidgets& widgets) { return widgets.row == *row; });
            if (entry == loRaRows_.end()) entry = loRaRows_.insert(entry, {*row, nullptr, nullptr});
            (decl.kind == Kind::Label ? entry->label : entry->field) = widget;
        }
        auto* const edit = qobject_cast<QLineEdit*>(widget);
        if (!edit) continue;
        if (decl.letterCase != Case::Keep) edit->setValidator(new LetterCaseValidator(edit, decl.letterCase));
        if (decl.maxLength > 0) {
            // The limit holds for typing and pasting. A longer text loaded from the file is kept
            // whole (setValues widens the limit for it); as the user shortens it the limit follows.
            const int limit = decl.maxLength;
            edit->setMaxLength(limit);
            connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
                if (edit->maxLength() > limit && text.size() < edit->maxLength()) {
                    edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
                }
            });
        }
        if (decl.hexKeys) {
            hexEdits_.push_back(edit);
            edit->installEventFilter(this);
        }
        if (decl.kind == Kind::Octet) {
            if (chainOpen) nextOctet_[chainOpen] = edit;
            nextOctet_[edit] = nullptr;
            chainOpen = decl.endsChain ? nullptr : edit;
            edit->installEventFilter(this);
            if (decl.panel == snmp) snmpOctets_.push_back(edit);
        }
    }
}

void TFParGen::applyTabOrder() {
    QWidget* previous = nullptr;
    auto follow = [&previous](QWidget* widget) {
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    };
    for (QString ParGenRecord::*member : kTabOrder) {
        const auto bound =
            std::find_if(fieldBindings_.begin(), fieldBindings_.end(),
                         [member](const FieldBinding& binding) { return binding.member == member; });
        if (bound != fieldBindings_.end()) follow(bound->control);
    }
    follow(Btn_OK);
    follow(Btn_Cancel);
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
            if (binding.maxLength > 0) {
                edit->setMaxLength(std::max(binding.maxLength, static_cast<int>(value.size())));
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
        messages_.error(unreadableFileMessage(texts_, load.error.message()) + QStringLiteral("\n\n") +
                        copy.sentence(texts_[6200], texts_[6201]));
    setValues(editorValues(load));
    Move_GroupBoxs();
    Set_Max_Payload_Size();
    // What OK would save now; a change is a difference from it.
    loaded_ = values();
    CPG->scrollToTop();
}

bool TFParGen::Controllo_Dati() {
    const ParGenCheck check = checkParGen(values(), texts_);
    if (!check.result.passed) {
        messages_.error(check.result.message);
        showField(check.field);
    }
    return check.result.passed;
}

void TFParGen::showField(QString ParGenRecord::*member) {
    const auto bound =
        std::find_if(fieldBindings_.begin(), fieldBindings_.end(),
                     [member](const FieldBinding& binding) { return binding.member == member; });
    if (bound == fieldBindings_.end()) return;
    QWidget* const control = bound->control;
    for (CollapsiblePanel* panel : CPG->panelOrder()) {
        if (panel->isAncestorOf(control)) panel->setCollapsed(false);
    }
    CPG->ensureWidgetVisible(control);
    // An address octet that DHCP has disabled is still checked; it is shown but cannot take
    // the focus.
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void TFParGen::reject() {
    if (isVisible() && values() != loaded_ && !messages_.question(texts_[6202])) return;
    QDialog::reject();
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
    // Springs back when a window manager widened or narrowed the window against its fixed
    // width; if it refuses, the controls are laid out for the width it has.
    if (width() != kClientWidth) resize(kClientWidth, height());
    CPG->setGeometry(0, kTitleBandHeight, width(),
                     std::max(height() - kTitleBandHeight - kButtonStripHeight, 0));
    const int buttonTop =
        height() - kButtonStripHeight + (kButtonStripHeight - kDialogButtonSize.height()) / 2;
    const int cancelLeft = width() - kButtonRightMargin - kDialogButtonSize.width();
    Btn_Cancel->move(cancelLeft, buttonTop);
    Btn_OK->move(cancelLeft - kButtonGap - kDialogButtonSize.width(), buttonTop);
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
