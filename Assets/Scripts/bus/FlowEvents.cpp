/*
 * Turns a notification kind into text; a value outside the enum, such as 3, gives "Unknown".
 */
#include "bus/FlowEvents.h"

const char* ToString(NotificationMessageKind value) {
    switch (value) {
        case NotificationMessageKind::AmmoDepleted: return "AmmoDepleted";
        case NotificationMessageKind::TurnChanged: return "TurnChanged";
        case NotificationMessageKind::Victory: return "Victory";
    }
    return "Unknown";
}
