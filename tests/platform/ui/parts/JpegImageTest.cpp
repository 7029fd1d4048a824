// SPDX-License-Identifier: MIT
#include "ui/parts/JpegImage.h"

#include <QFile>
#include <QTest>

#include <cstddef>
#include <span>

namespace {

QByteArray readBanner() {
    // Reads the banner from the test resources; an empty array means the file could not be opened.
    QFile file(QStringLiteral(VODUVI_RESOURCES_DIR "/banner.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

std::span<const unsigned char> bytesOf(const QByteArray& data) {
    // A view over the array's bytes with no copy, valid only while that array lives.
    return {reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size())};
}

bool isBlue(QRgb pixel) {
    // Thresholds rather than one exact colour, since lossy JPEG decoding varies pixels: e.g.
    // (30,80,200) passes, as 200 exceeds 120, 90 and 110.
    return qBlue(pixel) > 120 && qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 30;
}

} // namespace

class JpegImageTest : public QObject {
    Q_OBJECT

private slots:
    void bannerDecodesToABlueLogoOnWhite() {
        const QByteArray data = readBanner();
        QVERIFY(!data.isEmpty());
        const QImage image = decodeJpeg(bytesOf(data));
        QCOMPARE(image.size(), QSize(228, 65));
        // Each corner must be near white, over 240 in every channel rather than exactly 255.
        for (const QPoint corner : {QPoint(0, 0), QPoint(227, 0), QPoint(0, 64), QPoint(227, 64)}) {
            const QRgb pixel = image.pixel(corner);
            QVERIFY2(qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240, "corners are white");
        }
        int blue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                blue += isBlue(image.pixel(x, y)) ? 1 : 0;
            }
        }
        // More than 1000 of the 228×65 = 14820 pixels must be clearly blue.
        QVERIFY2(blue > 1000, qPrintable(QStringLiteral("%1 blue pixels").arg(blue)));
    }

    void bannerLoadsFromItsFile() {
        QCOMPARE(loadJpeg(QStringLiteral(VODUVI_RESOURCES_DIR "/banner.jpg")).size(), QSize(228, 65));
    }

    void damagedDataRaises_data() {
        QTest::addColumn<QByteArray>("data");
        const QByteArray banner = readBanner();
        QTest::newRow("empty") << QByteArray();
        // Three cuts of the real banner: after 100 bytes, at half, and without its last two bytes.
        QTest::newRow("cut in the header") << banner.left(100);
        QTest::newRow("cut in the picture data") << banner.left(banner.size() / 2);
        QTest::newRow("end marker missing") << banner.left(banner.size() - 2);
        // 4096 copies of one byte, which does not start a JPEG.
        QTest::newRow("garbage") << QByteArray(4096, '\x5a');
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QByteArray scrambled = banner;
        // From a third of the way in, every seventh byte becomes 0xFF; the last two bytes stay
        // untouched, so only the picture data is damaged, unlike the row cut at the end.
        for (qsizetype i = scrambled.size() / 3; i < scrambled.size() - 2; i += 7) {
            scrambled[i] = static_cast<char>(0xFF);
        }
        QTest::newRow("scrambled picture data") << scrambled;
    }

    void damagedDataRaises() {
        QFETCH(QByteArray, data);
        try {
            decodeJpeg(bytesOf(data));
            // Reached only if no exception was thrown.
            QFAIL("decoded without an error");
        } catch (const EJPEGError& error) {
            // The prefix is 12 characters, so a size over 12 means a reason follows it.
            QVERIFY2(error.Message().starts_with("JPEG error: ") && error.Message().size() > 12,
                     error.Message().c_str());
        }
    }

    void missingFileRaisesWithItsPath() {
        try {
            loadJpeg(QStringLiteral("/nonexistent/banner.jpg"));
            QFAIL("loaded a missing file");
        } catch (const EJPEGError& error) {
            // A missing file must name its path in the message.
            QVERIFY2(error.Message().find("/nonexistent/banner.jpg") != std::string::npos, error.Message().c_str());
        }
    }
};

QTEST_MAIN(JpegImageTest)
#include "JpegImageTest.moc"
