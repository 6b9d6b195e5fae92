#pragma once
// Declares a bus record from one list of fields: the members, the constructor taking them in
// order, VisitFields for the trace and TypeName all come from that list.
//
//   GAME_EVENT(PlayerGoldChangedEvent,
//              (int, CurrentGold),
//              (int, Delta, 0));  // a third element is the default, for member and parameter alike
//
// A field without a default is value-initialised and its parameter is required, so defaulted
// fields go last. Request records mark the fields handlers may not change as const.
#include <utility>

#include "bus/GameEventBus.h"
#include "bus/RecordFields.h"

// Applies `macro` to every argument; the _SEP form puts commas between the results. Up to 64
// arguments, far more than a record has fields.
#define GAME_RECORD_PARENS ()
#define GAME_RECORD_EXPAND(...) GAME_RECORD_EXPAND3(GAME_RECORD_EXPAND3(GAME_RECORD_EXPAND3(__VA_ARGS__)))
#define GAME_RECORD_EXPAND3(...) GAME_RECORD_EXPAND2(GAME_RECORD_EXPAND2(GAME_RECORD_EXPAND2(__VA_ARGS__)))
#define GAME_RECORD_EXPAND2(...) GAME_RECORD_EXPAND1(GAME_RECORD_EXPAND1(GAME_RECORD_EXPAND1(__VA_ARGS__)))
#define GAME_RECORD_EXPAND1(...) __VA_ARGS__
#define GAME_RECORD_FOR_EACH(macro, ...) __VA_OPT__(GAME_RECORD_EXPAND(GAME_RECORD_EACH(macro, __VA_ARGS__)))
#define GAME_RECORD_EACH(macro, first, ...) macro first __VA_OPT__(GAME_RECORD_EACH_AGAIN GAME_RECORD_PARENS(macro, __VA_ARGS__))
#define GAME_RECORD_EACH_AGAIN() GAME_RECORD_EACH
#define GAME_RECORD_FOR_EACH_SEP(macro, ...) __VA_OPT__(GAME_RECORD_EXPAND(GAME_RECORD_EACH_SEP(macro, __VA_ARGS__)))
#define GAME_RECORD_EACH_SEP(macro, first, ...) \
    macro first __VA_OPT__(, GAME_RECORD_EACH_SEP_AGAIN GAME_RECORD_PARENS(macro, __VA_ARGS__))
#define GAME_RECORD_EACH_SEP_AGAIN() GAME_RECORD_EACH_SEP

// One field, given as (Type, Name) or (Type, Name, Default).
#define GAME_RECORD_MEMBER(Type, Name, ...) Type Name{__VA_ARGS__};
#define GAME_RECORD_PARAMETER(Type, Name, ...) Type Name __VA_OPT__(= __VA_ARGS__)
#define GAME_RECORD_INIT(Type, Name, ...) Name(std::move(Name))
#define GAME_RECORD_VISIT(Type, Name, ...) VisitField(v, #Name, Name);

// The members and VisitFields, for records whose constructors are written by hand.
#define GAME_RECORD_FIELD_LIST(...)                       \
    GAME_RECORD_FOR_EACH(GAME_RECORD_MEMBER, __VA_ARGS__) \
    void VisitFields(RecordVisitor& v) const { GAME_RECORD_FOR_EACH(GAME_RECORD_VISIT, __VA_ARGS__) }

// The members, VisitFields and the constructor taking every field in order.
#define GAME_RECORD_FIELDS(Name, ...)                                           \
    GAME_RECORD_FIELD_LIST(__VA_ARGS__)                                         \
    explicit Name(GAME_RECORD_FOR_EACH_SEP(GAME_RECORD_PARAMETER, __VA_ARGS__)) \
        : GAME_RECORD_FOR_EACH_SEP(GAME_RECORD_INIT, __VA_ARGS__) {}

// The inside of a bus record's struct, for records that add a constructor of their own.
#define GAME_RECORD_BODY(Name, ...)                \
    static constexpr const char* TypeName = #Name; \
    GAME_RECORD_FIELDS(Name, __VA_ARGS__)

#define GAME_EVENT(Name, ...)               \
    struct Name {                           \
        GAME_RECORD_BODY(Name, __VA_ARGS__) \
    }

#define GAME_REQUEST(Name, ...)             \
    struct Name : RequestRecord {           \
        GAME_RECORD_BODY(Name, __VA_ARGS__) \
    }

// A record without fields: a pure signal.
#define GAME_SIGNAL_EVENT(Name)                        \
    struct Name {                                      \
        static constexpr const char* TypeName = #Name; \
        void VisitFields(RecordVisitor&) const {}      \
    }
