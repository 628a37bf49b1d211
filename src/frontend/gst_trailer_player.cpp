// uridecodebin → videoconvert → videoscale → RGBA appsink, and per sound stream audioconvert →
// audioresample → volume → the audio sink, linked as the decoder finds the streams.
#include "frontend/gst_trailer_player.h"

#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"
#include "frontend/gst_library.h"

namespace frontend {

// Decodes a trailer in a GStreamer pipeline and copies its pictures into the panel's texture. Play
// stores the URL and Start builds the pipeline; the decoder then reports its streams through
// OnPadAdded, on a GStreamer thread, which links them. Present runs on the main loop: it first
// reads the bus for the end or an error, then takes one waiting picture. Stopping, failing and
// restarting all go through Teardown, which leaves url_, muted_ and the loop flags alone so that
// Restart can build the same trailer again. This struct is what the two threads share, with the
// mutex guarding volume and muted.
struct GstTrailerPlayer::Pipeline {
    GstElement* pipeline = nullptr;
    GstElement* convert = nullptr;  // the head of the picture branch
    GstAppSink* sink = nullptr;
    GstBus* bus = nullptr;
    // Copies of the player's options, so the callbacks need only this struct and not the player.
    std::string audioSink;
    int timeoutSeconds = 10;
    bool videoLinked = false;  // streaming thread only
    std::mutex mutex;          // the main loop's mute against the streaming thread's linking
    // Borrowed: the pipeline owns the element. Null until a sound branch is linked, and again once
    // Teardown has begun.
    GstElement* volume = nullptr;
    // The mute wanted when a sound branch appears; LinkAudio reads it, SetMuted keeps it current.
    bool muted = false;
};

namespace {

constexpr const char* NOT_PLAYED = "Trailer video not played: ";

// GStreamer's calls, set by the first Play that finds the libraries; everything below runs only
// once a pipeline exists, so after that.
const GstLibrary* lib = nullptr;

// Once a process; a failure stays a failure.
bool GstReady() {
    std::string why;
    lib = OpenGst(why);
    return lib != nullptr;
}

template <class T>
void Unref(T* object) {
    // Caps, messages, queries and samples are mini objects, not GObjects, so objectUnref must not
    // be used on them.
    lib->miniObjectUnref(reinterpret_cast<GstMiniObject*>(object));
}

bool StartsWith(const char* text, std::string_view prefix) {
    return text && std::string_view(text).starts_with(prefix);
}

// What went wrong, in words that hold no address: a GStreamer message may quote the URL.
std::string KindOf(const GError* error) {
    // Reached when a failed start left no message on the bus, and for a normal end, where Present
    // ignores the result.
    if (!error) return "the player failed";
    if (error->domain == lib->resourceError) return "the stream could not be fetched";
    if (error->domain == lib->streamError) {
        switch (error->code) {
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            case GST_STREAM_ERROR_WRONG_TYPE:
                return "no GStreamer plugin decodes its format";
            default:
                return "the stream is broken";
        }
    }
    // A missing plugin can also be reported in the core domain, so it gets the same words as the
    // codec cases above.
    if (error->domain == lib->coreError && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return "no GStreamer plugin decodes its format";
    return "the player failed";
}

bool HasProperty(GstElement* element, const char* name) {
    GObjectClass* type =
        reinterpret_cast<GObjectClass*>(reinterpret_cast<GTypeInstance*>(element)->g_class);
    return lib->objectClassFindProperty(type, name) != nullptr;
}

// The http(s) source: a silent server ends the trailer, and certificates are checked.
void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
    const auto* p = static_cast<const GstTrailerPlayer::Pipeline*>(data);
    // Which element serves as the source depends on the URL and the installed plugins, so each
    // property is looked up first; GLib warns when asked to set one that does not exist.
    if (HasProperty(source, "timeout"))
        lib->objectSet(source, "timeout", static_cast<guint>(p->timeoutSeconds), nullptr);
    if (HasProperty(source, "ssl-strict")) lib->objectSet(source, "ssl-strict", TRUE, nullptr);
    if (HasProperty(source, "user-agent"))
        lib->objectSet(source, "user-agent", "Tideline", nullptr);
}

// Sound: a branch of its own, made when the stream turns out to have sound. Without an audio
// sink element the sound is left out and the picture plays on.
void LinkAudio(GstTrailerPlayer::Pipeline& p, GstPad* pad) {
    GstElement* convert = lib->elementFactoryMake("audioconvert", nullptr);
    GstElement* resample = lib->elementFactoryMake("audioresample", nullptr);
    GstElement* volume = lib->elementFactoryMake("volume", nullptr);
    GstElement* out = lib->elementFactoryMake(p.audioSink.c_str(), nullptr);
    if (!convert || !resample || !volume || !out) {
        // New elements carry a floating reference. objectRefSink turns it into an owned one, which
        // objectUnref then gives up, so the element is freed.
        for (GstElement* e : {convert, resample, volume, out})
            if (e) lib->objectUnref(lib->objectRefSink(e));
        return;
    }
    // Held from reading p.muted until p.volume is set. A SetMuted on the main loop therefore comes
    // either before, and its value is read here, or after, and it finds the element; a mute cannot
    // fall between the two.
    std::lock_guard<std::mutex> guard(p.mutex);
    if (p.volume) {  // one sound stream is enough
        for (GstElement* e : {convert, resample, volume, out})
            lib->objectUnref(lib->objectRefSink(e));
        return;
    }
    lib->objectSet(volume, "mute", p.muted ? TRUE : FALSE, nullptr);
    lib->binAddMany(reinterpret_cast<GstBin*>(p.pipeline), convert, resample, volume, out, nullptr);
    lib->elementLinkMany(convert, resample, volume, out, nullptr);
    // The pipeline is already changing state or playing when a stream is found, while new elements
    // start in the null state; without this they would not pass any sound on.
    for (GstElement* e : {convert, resample, volume, out}) lib->elementSyncStateWithParent(e);
    GstPad* sinkPad = lib->elementGetStaticPad(convert, "sink");
    lib->padLink(pad, sinkPad);
    lib->objectUnref(sinkPad);
    p.volume = volume;
}

void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* p = static_cast<GstTrailerPlayer::Pipeline*>(data);
    GstCaps* caps = lib->padGetCurrentCaps(pad);
    // A pad may not have settled on its caps yet; the query then tells what it could deliver,
    // which is enough to tell picture from sound.
    if (!caps) caps = lib->padQueryCaps(pad, nullptr);
    if (!caps || lib->capsIsEmpty(caps)) {
        if (caps) Unref(caps);
        return;
    }
    // The name belongs to the caps, so they are released only after the last use of kind.
    const char* kind = lib->structureGetName(lib->capsGetStructure(caps, 0));
    if (StartsWith(kind, "video/") && !p->videoLinked) {
        GstPad* sinkPad = lib->elementGetStaticPad(p->convert, "sink");
        // Set only when the link succeeds, so a later video stream gets its chance after a failed
        // one. Once it is set, further video pads stay unlinked.
        p->videoLinked = lib->padLink(pad, sinkPad) == GST_PAD_LINK_OK;
        lib->objectUnref(sinkPad);
    } else if (StartsWith(kind, "audio/")) {
        LinkAudio(*p, pad);
    }
    Unref(caps);
}

}  // namespace

GstTrailerPlayer::GstTrailerPlayer(GstTrailerOptions options) : options_(std::move(options)) {}

GstTrailerPlayer::~GstTrailerPlayer() {
    Teardown();
    // Still set only if something else holds a reference to the pipeline. The weak pointer must go
    // then, or GLib would later write null into this destroyed object.
    if (alive_) lib->objectRemoveWeakPointer(static_cast<GObject*>(alive_), &alive_);
}

// Drops the running trailer before anything else, so a refused URL also ends the old one. The loop
// state starts afresh here and not in Start, because Restart must keep what was learned about
// seeking.
void GstTrailerPlayer::Play(const std::string& url, bool muted) {
    Teardown();
    url_ = url;
    muted_ = muted;
    loops_ = 0;
    loopBySeek_ = true;
    seeking_ = false;
    // The panel checks its URLs; this player never opens a file or anything else either.
    if (!engine::IsOpenableUrl(url)) {
        engine::log::Warning(std::string(NOT_PLAYED) + "only http and https addresses are played");
        return;
    }
    Start();
}

// Builds and starts a pipeline for url_. On failure it has already logged through Fail and
// pipeline_ is null, which is what Present tests after a Restart.
bool GstTrailerPlayer::Start() {
    if (!GstReady()) {
        Fail("GStreamer cannot start");
        return false;
    }
    auto p = std::make_unique<Pipeline>();
    p->audioSink = options_.audioSink;
    p->timeoutSeconds = options_.timeoutSeconds;
    p->muted = muted_;
    struct Part {
        const char* factory;
        GstElement* element;
    };
    Part parts[] = {{"uridecodebin", nullptr},
                    {"videoconvert", nullptr},
                    {"videoscale", nullptr},
                    {"capsfilter", nullptr},
                    {"appsink", nullptr}};
    const char* missing = nullptr;
    // All five are tried even after one is missing, so the cleanup below can treat the array
    // uniformly; the log names the first one missing. The code further down picks elements by
    // their index here.
    for (Part& part : parts) {
        part.element = lib->elementFactoryMake(part.factory, nullptr);
        if (!part.element && !missing) missing = part.factory;
    }
    if (missing) {
        for (Part& part : parts)
            if (part.element) lib->objectUnref(lib->objectRefSink(part.element));
        Fail(std::string("GStreamer has no ") + missing + " element");
        return false;
    }
    GstElement* decode = parts[0].element;
    GstElement* filter = parts[3].element;
    GstElement* sink = parts[4].element;
    p->pipeline = lib->pipelineNew("trailer");
    p->convert = parts[1].element;
    p->sink = reinterpret_cast<GstAppSink*>(sink);

    lib->objectSet(decode, "uri", url_.c_str(), nullptr);
    // Ranges rather than fixed sizes let videoscale choose a size within the box, and square
    // pixels make it keep the shape: with the default 640 by 640, a 1920 by 1080 picture becomes
    // 640 by 360.
    GstCaps* caps = lib->capsNewSimple("video/x-raw", "format", G_TYPE_STRING, "RGBA", "width",
                                       lib->intRangeType, 1, options_.maxWidth, "height",
                                       lib->intRangeType, 1, options_.maxHeight,
                                       "pixel-aspect-ratio", lib->fractionType, 1, 1, nullptr);
    lib->objectSet(filter, "caps", caps, nullptr);
    // The filter took its own reference when the property was set.
    Unref(caps);
    // One picture waits at most: the main loop takes the newest, older ones are dropped.
    lib->objectSet(sink, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);

    lib->binAddMany(reinterpret_cast<GstBin*>(p->pipeline), decode, p->convert, parts[2].element,
                    filter, sink, nullptr);
    // The decoder is left out because it has no output pads yet; OnPadAdded joins it to p->convert
    // later.
    lib->elementLinkMany(p->convert, parts[2].element, filter, sink, nullptr);
    // The callbacks get the address of the Pipeline itself, which stays the same when the
    // unique_ptr is moved into pipeline_ below.
    lib->signalConnectData(decode, "source-setup", G_CALLBACK(OnSourceSetup), p.get(), nullptr,
                           static_cast<GConnectFlags>(0));
    lib->signalConnectData(decode, "pad-added", G_CALLBACK(OnPadAdded), p.get(), nullptr,
                           static_cast<GConnectFlags>(0));
    p->bus = lib->elementGetBus(p->pipeline);
    alive_ = p->pipeline;
    lib->objectAddWeakPointer(reinterpret_cast<GObject*>(p->pipeline), &alive_);
    // Handed over before the state change, so that Fail can release the pipeline through Teardown.
    pipeline_ = std::move(p);
    // Only an immediate refusal shows up here. Fetching and decoding go on in the background, and
    // their errors reach the bus, where Present finds them.
    if (lib->elementSetState(pipeline_->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        GstMessage* message = lib->busPopFiltered(pipeline_->bus, GST_MESSAGE_ERROR);
        GError* error = nullptr;
        if (message) lib->messageParseError(message, &error, nullptr);
        const std::string kind = KindOf(error);
        if (error) lib->errorFree(error);
        if (message) Unref(message);
        Fail(kind);
        return false;
    }
    return true;
}

// Does nothing without a pipeline, so it may be called at any time. The order matters: the
// streaming threads stop first, then the borrowed volume pointer is dropped, then the bus is
// emptied, and only then are the references given up.
void GstTrailerPlayer::Teardown() {
    if (!pipeline_) return;
    // Joins the streaming threads, so no callback sees the pipeline after this.
    lib->elementSetState(pipeline_->pipeline, GST_STATE_NULL);
    {
        std::lock_guard<std::mutex> guard(pipeline_->mutex);
        pipeline_->volume = nullptr;
    }
    // Queued messages hold references to the elements that sent them.
    lib->busSetFlushing(pipeline_->bus, TRUE);
    lib->objectUnref(pipeline_->bus);
    lib->objectUnref(pipeline_->pipeline);
    pipeline_.reset();
    // Swapping with an empty vector gives the memory back, which clear() would not; a 640 by 640
    // picture takes 1,638,400 bytes.
    std::vector<uint8_t>().swap(scratch_);
}

// Keeps url_, muted_, loops_ and loopBySeek_. Start may fail, so callers must check pipeline_
// before touching it again.
void GstTrailerPlayer::Restart() {
    Teardown();
    Start();
}

void GstTrailerPlayer::Fail(const std::string& why) {
    engine::log::Warning(NOT_PLAYED + why);
    Teardown();
}

void GstTrailerPlayer::Stop() {
    Teardown();
    url_.clear();
}

// The value goes to three places: muted_ for the next Start, the pipeline's copy for sound not
// linked yet, and the volume element if there is one.
void GstTrailerPlayer::SetMuted(bool muted) {
    muted_ = muted;
    if (!pipeline_) return;
    std::lock_guard<std::mutex> guard(pipeline_->mutex);
    pipeline_->muted = muted;
    if (pipeline_->volume) lib->objectSet(pipeline_->volume, "mute", muted ? TRUE : FALSE, nullptr);
}

std::optional<bool> GstTrailerPlayer::AudioMuted() const {
    if (!pipeline_) return std::nullopt;
    std::lock_guard<std::mutex> guard(pipeline_->mutex);
    if (!pipeline_->volume) return std::nullopt;
    gboolean mute = FALSE;
    lib->objectGet(pipeline_->volume, "mute", &mute, nullptr);
    return mute != FALSE;
}

bool GstTrailerPlayer::Running() const { return alive_ != nullptr; }

void GstTrailerPlayer::Present(engine::DynamicTexture& screen) {
    if (!pipeline_) return;
    // Everything but the end and failures is dropped here, so the bus never grows.
    while (GstMessage* message = lib->busPopFiltered(
               pipeline_->bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
        const bool ended = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        GError* error = nullptr;
        if (!ended) lib->messageParseError(message, &error, nullptr);
        const std::string kind = KindOf(error);
        if (error) lib->errorFree(error);
        Unref(message);
        // An error while a seek is pending is blamed on the seek, so the stream is fetched again
        // instead of given up. seeking_ is cleared first, so an error from the new pipeline ends
        // in Fail rather than in another retry.
        if (!ended && seeking_) {
            loopBySeek_ = false;
            seeking_ = false;
            Restart();
            if (!pipeline_) {
                screen.Clear();
                return;
            }
            continue;
        }
        if (!ended) {
            Fail(kind);
            screen.Clear();
            return;
        }
        // A trailer panel loops. A stream that cannot seek is fetched again instead, and so is
        // one whose seek came to its end again without a picture.
        ++loops_;
        // Example: the first end makes loops_ 1 and its seek is accepted; if the end comes again
        // before a picture, loops_ becomes 2, seeking is given up until the next Play, and the
        // stream is fetched again.
        if (seeking_) loopBySeek_ = false;
        gboolean seekable = FALSE;
        if (loopBySeek_) {
            GstQuery* query = lib->queryNewSeeking(GST_FORMAT_TIME);
            if (lib->elementQuery(pipeline_->pipeline, query))
                lib->queryParseSeeking(query, nullptr, &seekable, nullptr, nullptr);
            Unref(query);
        }
        // True only when the seek was accepted, which does not yet mean it worked; the first
        // picture afterwards settles that.
        seeking_ = seekable &&
                   lib->elementSeekSimple(
                       pipeline_->pipeline, GST_FORMAT_TIME,
                       static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
        if (!seeking_) {
            Restart();
            if (!pipeline_) {
                screen.Clear();
                return;
            }
        }
    }

    // A timeout of zero keeps the main loop from waiting. With no new picture the panel keeps the
    // one it has.
    GstSample* sample = lib->appSinkTryPullSample(pipeline_->sink, 0);
    if (!sample) return;
    seeking_ = false;  // pictures from after the seek: it worked
    GstVideoInfo info;
    GstVideoFrame frame;
    if (lib->videoInfoFromCaps(&info, lib->sampleGetCaps(sample)) &&
        lib->videoFrameMap(&frame, &info, lib->sampleGetBuffer(sample), GST_MAP_READ)) {
        const int width = GST_VIDEO_FRAME_WIDTH(&frame);
        const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
        // Rows in the buffer may be padded, so they are copied one at a time: at width 638 a row
        // holds 2552 bytes, and with a stride of 2560 the last 8 must be skipped.
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        const auto* source = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const size_t row = static_cast<size_t>(width) * 4;
        scratch_.resize(row * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(scratch_.data() + row * static_cast<size_t>(y),
                        source + static_cast<size_t>(stride) * static_cast<size_t>(y), row);
        lib->videoFrameUnmap(&frame);
        screen.Replace(width, height, scratch_);
    }
    // The caps and buffer used above belong to the sample, so it is released last.
    Unref(sample);
}

}  // namespace frontend
