#pragma once
// Lets a bus record list its fields by name, so that the headless game can trace every record
// without knowing its type. A record provides (bus/GameRecord.h writes both from its field list)
//   static constexpr const char* TypeName = "...";
//   void VisitFields(RecordVisitor& v) const { VisitField(v, "Locked", Locked); }
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

// Receives the fields of a record, in order. `name` is null for the elements of a list.
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    virtual void Int(const char* name, long long value) = 0;
    virtual void Bool(const char* name, bool value) = 0;
    virtual void Float(const char* name, double value) = 0;
    virtual void Text(const char* name, const std::string& value) = 0;
    virtual void EnumName(const char* name, const char* value) = 0;
    virtual void Vector3(const char* name, eng::Vec3 value) = 0;
    virtual void ObjectName(const char* name, const std::string& objectName) = 0;
    virtual void Null(const char* name) = 0;
    virtual void BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray(const char* name) = 0;
    virtual void EndArray() = 0;
};

template <class T>
concept HasRecordFields = requires(const T& record, RecordVisitor& visitor) {
    { T::TypeName };
    record.VisitFields(visitor);
};

inline void VisitField(RecordVisitor& v, const char* name, int value) { v.Int(name, value); }
inline void VisitField(RecordVisitor& v, const char* name, bool value) { v.Bool(name, value); }
inline void VisitField(RecordVisitor& v, const char* name, float value) { v.Float(name, value); }
inline void VisitField(RecordVisitor& v, const char* name, const std::string& value) { v.Text(name, value); }
inline void VisitField(RecordVisitor& v, const char* name, eng::Vec3 value) { v.Vector3(name, value); }
inline void VisitField(RecordVisitor& v, const char* name, const std::optional<eng::Vec3>& value) {
    if (value) {
        v.Vector3(name, *value);
    } else {
        v.Null(name);
    }
}

template <class T>
void VisitField(RecordVisitor& v, const char* name, const eng::Ref<T>& ref) {
    if (eng::Object* o = ref.GetObject()) {
        v.ObjectName(name, o->GetName());
    } else {
        v.Null(name);
    }
}

// Enumerations by name, through their ToString.
template <class E>
    requires std::is_enum_v<E>
void VisitField(RecordVisitor& v, const char* name, E value) {
    v.EnumName(name, ToString(value));
}

// Nested data records.
template <class T>
    requires requires(const T& t, RecordVisitor& r) { t.VisitFields(r); }
void VisitField(RecordVisitor& v, const char* name, const T& nested) {
    v.BeginObject(name);
    nested.VisitFields(v);
    v.EndObject();
}

template <class T>
void VisitField(RecordVisitor& v, const char* name, const std::vector<T>& list) {
    v.BeginArray(name);
    for (const T& item : list) VisitField(v, nullptr, item);
    v.EndArray();
}
