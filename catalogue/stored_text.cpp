#include "catalogue/stored_text.h"

#include "engine/number_format.h"
#include "engine/number_parse.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace juv {

namespace {}  // namespace

std::string plainDecimal(double value) { return formatPlainDecimal(value); }

std::string storedText(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return plainDecimal(value.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        default:
            return value.toString().toStdString();
    }
}

std::optional<double> decimalFromText(std::string_view text) {
    double value = 0;
    if (!parsePlainDecimal(std::string(text), value)) return std::nullopt;
    return value;
}

std::optional<int> wholeFromText(std::string_view text) {
    int value = 0;
    if (!parseInteger(std::string(text), value)) return std::nullopt;
    return value;
}

}  // namespace juv
