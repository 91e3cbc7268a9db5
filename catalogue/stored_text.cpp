#include "catalogue/stored_text.h"

#include "catalogue/column_text.h"
#include "catalogue/schema.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <limits>

namespace juv {

namespace {

// A whole number of the column's kind as the text route gives it: within int, else nullopt
// (the text route then names the value).
std::optional<double> whole(double value) {
    if (!(value == std::trunc(value)) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<double>(static_cast<std::int32_t>(value));  // -0 reads as 0
}

}  // namespace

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

double storedNumber(const schema::Column& column, const QVariant& value) {
    const bool wholeKind = column.kind == schema::Kind::Whole;
    // A null keeps the type of its column: it reads as "", which is no number.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double v = value.toDouble();
            // A value the shortest plain text of reads back exactly: zero (its sign is lost
            // on the way) and every normal number. Subnormal ones, infinities and NaN take the
            // text route, which decides what they read as.
            if (v == 0) return 0.0;
            if (!std::isnormal(v)) break;
            if (!wholeKind) return v;
            if (const auto w = whole(v)) return *w;
            break;
        }
        case QMetaType::Int:
        case QMetaType::LongLong: {
            // Digits parse to the double nearest them, as the conversion rounds.
            const qlonglong v = value.toLongLong();
            if (!wholeKind) return static_cast<double>(v);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max())
                return static_cast<double>(v);
            break;
        }
        default:
            break;
    }
    return numberOf(column, storedText(value));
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
