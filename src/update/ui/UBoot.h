// The update dialog: the device's IPv4 address in four fields, the update option and Read Back;
// Execute checks with echo requests that the device answers, then remembers the choices, writes
// the updater's job file and starts the updater.
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <pugixml.hpp>

#include "base/Platform.h"
#include "shell/Program.h"
#include "text/StringTable.h"
#include "update/Reachability.h"
#include "update/UpdateJob.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

// What the dialog is given besides the program state: the timing of the reachability attempt,
// how long it waits for the updater and the launcher that starts it.
struct BootOptions {
    std::optional<PingTiming> pingTiming;  // none: the steady clock, pausing with window events
    std::chrono::milliseconds updaterLimit = kUpdaterLimit;
    Launcher* launcher = nullptr;  // none: the platform's launcher
};

class TFBoot final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 449;

    TFBoot(Program& program, const StringTable& texts, Platform& platform, QWidget* parent = nullptr,
           BootOptions options = {});

    void Set_Lang();
    void FormShow();
    // Asks first when the firmware to send is missing; pings the device; when it answers,
    // remembers the choices, writes the job, starts the updater and says how it ended.
    void Btn_UpdateClick();
    // True when the device answered the last request of the attempt; ping_res holds its outcome.
    [[nodiscard]] bool Send_Ping();
    // Writes the job file from the dialog as it is now. Returns the system's reason on failure.
    [[nodiscard]] std::optional<QString> Compile_XML_Parameter_New_Boot();
    // The four address fields joined with ".", as typed.
    [[nodiscard]] QString addressText() const;
    // True while Execute's attempt runs; it goes on for a moment after Cancel has closed the
    // dialog, since its waits let window events through.
    [[nodiscard]] bool attemptRunning() const { return pinging_; }

    int Form_Type = 1;  // 1: update over Ethernet, the only mode of this model
    int ping_res = PingNone;
    PingAttempt lastAttempt;  // the last run of Send_Ping
    pugi::xml_document XML1;  // the last job written

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stacks the title, address and options areas and the button bar; sets the client size.
    void layOutAreas();
    // The "." key moves to the next address field and never reaches a field.
    bool addressKey(int field, const QString& typed);
    // Starts the updater with the note shown, then tells the user how its run ended.
    void startUpdater(const QString& updater);

    Program& program_;
    const StringTable& texts_;
    Platform& platform_;
    BootOptions options_;
    PingTiming pingTiming_;
    bool pinging_ = false;

    std::array<QLineEdit*, 4> E_IP{};  // E_IP1 .. E_IP4
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;
    QWidget* titleArea_ = nullptr;
    QWidget* addressArea_ = nullptr;
    QWidget* optionsArea_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_IP_Address = nullptr;
    QLabel* L_Update_Options = nullptr;
};

}  // namespace quorvel
