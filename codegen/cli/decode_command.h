// msgbox-codegen --decode: reads a message box's code text and prints the
// options that generate it again, or the same as a JSON object.
#pragma once

#include "text_encoding.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <string>
#include <variant>

class DecodeCommand {
public:
    // Adds --decode, --input and --format to the parser.
    explicit DecodeCommand(QCommandLineParser& parser);

    // The names of the decode options that take a value.
    QStringList ValueOptionNames() const { return mInput.names() + mFormat.names() + mEncoding.names(); }

    // --encoding: the encoding given, nothing where it was not given, or a
    // usage error. The generator writes its code in it; --decode reads its
    // input in it (else as DetectEncoding tells).
    std::variant<std::optional<codegen::TextEncoding>, QString> Encoding(const QCommandLineParser& parser) const;

    // --input, which --edit reads too.
    const QCommandLineOption& Input() const { return mInput; }
    // The decode options' names, none of which --edit takes but --input.
    QStringList OwnNames() const { return mDecode.names() + mFormat.names(); }

    // A module's text read from `path` (- for standard input) as UTF-8, and
    // the encoding to write it back in: --encoding's, else the one its bytes
    // have (UTF-8 where ASCII alone holds them); or a message saying why not.
    struct ModuleText {
        std::string text;
        codegen::TextEncoding encoding;
    };
    std::variant<ModuleText, QString> ReadModule(const QCommandLineParser& parser, const QString& path) const;

    // Whether any of the decode options was given.
    bool Requested(const QCommandLineParser& parser) const;

    // Reads the code (standard input or --input), prints the result on one
    // line and returns the exit status: 0, or 2 with one line given to `fail`
    // (a usage error, an unreadable input, or the decoder's error with its
    // line and column).
    int Run(const QCommandLineParser& parser, void (*fail)(const QString& message)) const;

private:
    QCommandLineOption mDecode;
    QCommandLineOption mInput;
    QCommandLineOption mFormat;
    QCommandLineOption mEncoding;
};
