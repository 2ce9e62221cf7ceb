/*
 * Builds the texts that show a serial port to the user in the window's language: the caption that
 * names the device behind a port number, and the explanation of a failed open. Both first test the
 * number against 1 to 9. The caption names the environment variable when it is set, and otherwise
 * adds the system's description of the port. The failure text runs from the case where least is
 * known to the most detailed one, with the device, the system's reason and a permission hint.
 */
#include "link/PortDevice.h"

#include "app/AppContext.h"
#include "platform/FileWriter.h"

namespace rer {

QString PortDeviceCaption(const AppContext& ctx, int portNo, const std::vector<SerialPortDescription>& ports) {
    // ctx.pick chooses the Japanese or the English text.
    const QString none = ctx.pick(QStringLiteral("（シリアルポートなし）"), QStringLiteral("(no serial port)"));
    // A number outside 1 to 9 (a hand-edited setting) opens nothing, whatever
    // its variable says.
    if (portNo < 1 || portNo > 9) return none;
    const QString device = SerialDeviceName(portNo, ports);
    if (device.isEmpty()) return none;
    // When the variable for this number is set, the caption shows that variable's name instead of
    // the system's description.
    if (!qEnvironmentVariableIsEmpty(SerialPortVariable(portNo).toLatin1().constData()))
        return device + QStringLiteral("  (") + SerialPortVariable(portNo) + QLatin1Char(')');
    // The list is indexed from zero: COM3 reads ports[2].
    const SerialPortDescription& d = ports[size_t(portNo - 1)];
    return d.description.isEmpty() ? device : device + QStringLiteral("  ") + d.description;
}

QString PortOpenFailureText(const AppContext& ctx, const PortOpenFailure& f) {
    // An empty text tells the caller there is nothing to explain.
    if (f.device.isEmpty() && f.portsReported < 0) return QString(); // nothing known
    const QString com = QStringLiteral("COM%1").arg(f.portNo);
    if (f.portNo < 1 || f.portNo > 9) {
        // A number the options never offer (a hand-edited setting).
        return com + ctx.pick(QStringLiteral("：この番号のポートはありません。ポート番号は1から9までです（シリアルポートは%1個です）。"),
                              QStringLiteral(": no such port; the port numbers are 1 to 9 (the system reports %1)."))
                         .arg(f.portsReported);
    }
    // With no device, a count of 0 and any other count get different texts.
    if (f.device.isEmpty()) {
        if (f.portsReported == 0)
            return com + ctx.pick(QStringLiteral("：シリアルポートが見つかりません。"),
                                  QStringLiteral(": the system reports no serial port."));
        return com + ctx.pick(QStringLiteral("：この番号のシリアルポートはありません（シリアルポートは%1個です）。"),
                              QStringLiteral(": the system reports no serial port of this number (it reports %1)."))
                         .arg(f.portsReported);
    }
    QString text = com + QStringLiteral(" (") + f.device + QStringLiteral(")");
    // The system's reason in the window's language where the program has
    // words for it, as the reasons of the files are.
    const QString reason = f.error != 0 ? SystemReason(f.error).text(ctx.opt.LanguageNo) : f.reason;
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    // notWritable adds a second line after CR LF.
    if (f.notWritable)
        text += ctx.pick(QStringLiteral("\r\nこのユーザーにはこのデバイスを使う権限がありません。ユーザーを \"dialout\" "
                                        "グループに加えてから、ログインし直してください。"),
                         QStringLiteral("\r\nThis user may not use the device: add the user to the \"dialout\" group, "
                                        "then log in again."));
    return text;
}

} // namespace rer
