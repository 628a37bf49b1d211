// Names of the advert events, for logs and recordings.
#include "game/services/ad_provider.h"

namespace ads {

// Maps each AdEvent to a string literal that nobody has to free; the switch has no default, so
// compilers that check enum switches can flag a missing event, and a value outside the enum gives
// "unknown".
const char* AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::LOADED:
            return "loaded";
        case AdEvent::FAILED_TO_LOAD:
            return "failedToLoad";
        case AdEvent::OPENING:
            return "opening";
        case AdEvent::CLOSED:
            return "closed";
        case AdEvent::LEAVING_APPLICATION:
            return "leavingApplication";
        case AdEvent::REWARD_EARNED:
            return "rewardEarned";
        case AdEvent::FAILED_TO_SHOW:
            return "failedToShow";
    }
    return "unknown";
}

}  // namespace ads
