/*
 * Gives each test its own directory, which QTemporaryDir removes with the fixture, and moves file
 * contents as raw bytes, so that line ends reach a test unconverted.
 */
#pragma once
// A configuration file path in a fresh temporary directory, with whole-file byte access.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <string_view>

#include "tests/config/visible.h"

namespace velkaro {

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
        // A missing file gives this text rather than an empty string, so it cannot pass for an
        // empty file.
        if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
        return file.readAll().toStdString();
    }
    std::string Bytes() const { return Bytes(path_); }
    bool Exists() const { return QFileInfo::exists(path_); }

    QTemporaryDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    const QString path_ = dir_.filePath("Velkaro.ini");
};

}  // namespace velkaro
