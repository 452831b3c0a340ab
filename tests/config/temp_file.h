#pragma once
// A configuration file path in a fresh temporary directory, with whole-file byte access.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <string_view>

namespace velkaro {

// Bytes with line ends and other control or non-ASCII bytes escaped, for failure messages.
inline std::string Visible(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (byte < 0x20 || byte >= 0x7F) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    static void Put(const QString& path, std::string_view bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    void Put(std::string_view bytes) const { Put(path_, bytes); }

    static std::string Bytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
        return file.readAll().toStdString();
    }
    std::string Bytes() const { return Bytes(path_); }
    bool Exists() const { return QFileInfo::exists(path_); }

    QTemporaryDir dir_;
    const QString path_ = dir_.filePath("Velkaro.ini");
};

}  // namespace velkaro
