/*
 * Gives each object a counted life token, which outlives the object while any Ref still holds a
 * share.
 */
#include "core/Object.h"

#include <vector>

namespace eng {

Object::Object() : token_(new LifeToken{this, 1}) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    token_->object = nullptr;
    detail::ReleaseToken(token_);
}

namespace detail {

void ReleaseToken(LifeToken* token) {
    if (--token->refs == 0) delete token;
}

}  // namespace detail
}  // namespace eng
