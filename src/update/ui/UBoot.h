// The update dialog: the device's IPv4 address in four fields, the update option and Read Back;
// Execute checks with echo requests that the device answers, then remembers the choices, writes
// the updater's job file and starts the updater.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <pugixml.hpp>

#include "shell/Program.h"
#include "base/Platform.h"
#include "text/StringTable.h"
#include "update/Reachability.h"
#include "update/UpdateJob.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class TFBoot final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 449;

    TFBoot(Program& program, const StringTable& texts, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang();
    void FormShow();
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

    // Starts the updater after the job is written; the main window puts its Start_Program here.
    std::function<void(const QString& program)> startUpdater;
    std::chrono::milliseconds updaterLimit = kUpdaterLimit;  // used by the default startUpdater
    PingTiming pingTiming;                                   // real clock and pause, processing window events

    std::array<QLineEdit*, 4> E_IP{};  // E_IP1 .. E_IP4
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stacks the title, address and options areas and the button bar; sets the client size.
    void layOutAreas();
    // The "." key moves to the next address field and never reaches a field.
    bool addressKey(int field, const QString& typed);

    Program& program_;
    const StringTable& texts_;
    Platform& platform_;
    bool pinging_ = false;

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
