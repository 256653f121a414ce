/*
 * Parses the arguments with a QCommandLineParser that knows only the five options declared here,
 * and fills a CommandLine. The first problem found returns at once with Error set, leaving the
 * fields filled up to that point. HelpText is filled only when the arguments are understood.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>

#include "ui/QtText.h"

namespace zel {

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Configures ZEL data loggers and telemetry outstations over a serial cable, a modem or "
        "TCP/IP."));
    // Own help and version options: the built-in ones also offer Qt's options, which are not
    // read here.
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({"v", "version"},
                                     QStringLiteral("Shows the program's version and exits."));
    const QCommandLineOption extraPort(
        "extra-port",
        QStringLiteral("Also offers PATH as a serial port, such as the pseudo-terminal of a "
                       "simulated substation. May be given more than once."),
        QStringLiteral("PATH"));
    const QCommandLineOption setAccess(
        "set-access-password",
        QStringLiteral("Sets the access password of LEVEL (1: maintenance, 2: also the system "
                       "information), asked twice from the terminal (one line each from a "
                       "pipe), and exits. Needs no display."),
        QStringLiteral("LEVEL"));
    const QCommandLineOption accessFile(
        "access-file",
        QStringLiteral("With --set-access-password: the file to write instead of zelaccess.xml "
                       "in the program folder (or in /etc/zelprogrammer/ as root)."),
        QStringLiteral("PATH"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(extraPort);
    parser.addOption(setAccess);
    parser.addOption(accessFile);

    CommandLine line;
    // Parsing fails on an unknown option or an option missing its value; the parser's own message
    // becomes Error.
    if (!parser.parse(arguments)) {
        line.Error = S(parser.errorText());
        return line;
    }
    // No positional arguments are accepted; only the first one is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        line.Error = "Unexpected argument '" + S(parser.positionalArguments().constFirst()) + "'.";
        return line;
    }
    line.Help = parser.isSet(help);
    line.Version = parser.isSet(version);
    for (const QString& port : parser.values(extraPort)) line.ExtraPorts.push_back(S(port));
    if (parser.isSet(setAccess)) {
        const QString level = parser.value(setAccess);
        // Only the exact strings "1" and "2" pass, so "01" or " 2" is refused before toInt.
        if (level != QStringLiteral("1") && level != QStringLiteral("2")) {
            line.Error = "The access level must be 1 or 2, not '" + S(level) + "'.";
            return line;
        }
        line.SetAccessPasswordLevel = level.toInt();
        // Left empty when --access-file is not given.
        line.AccessFile = S(parser.value(accessFile));
    } else if (parser.isSet(accessFile)) {
        line.Error = "--access-file only goes with --set-access-password.";
        return line;
    }
    // Without an application object the parser does not know the program's name.
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const qsizetype options = text.indexOf(QStringLiteral(" [options]"));
    // Replaces whatever stands between "Usage: " and " [options]". For example, "Usage: /usr/bin/x
    // [options]" becomes "Usage: zelprogrammer [options]". When indexOf finds nothing it returns
    // -1, and the text is left as it is.
    if (text.startsWith(usage) && options > usage.size()) {
        text.replace(usage.size(), options - usage.size(), QStringLiteral("zelprogrammer"));
    }
    line.HelpText = S(text);
    return line;
}

std::string VersionText() {
    std::string text = "zelprogrammer ";
    // The version comes from the ZEL_PROGRAM_VERSION macro.
    text += ZEL_PROGRAM_VERSION;
    return text;
}

}  // namespace zel
