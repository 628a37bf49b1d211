// uridecodebin → videoconvert → videoscale → RGBA appsink, and per sound stream audioconvert →
// audioresample → volume → the audio sink, linked as the decoder finds the streams.
#include "frontend/gst_trailer_player.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>
#include <mutex>

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

namespace frontend {

struct GstTrailerPlayer::Pipeline {
    GstElement* pipeline = nullptr;
    GstElement* convert = nullptr;  // the head of the picture branch
    GstAppSink* sink = nullptr;
    GstBus* bus = nullptr;
    std::string audioSink;
    int timeoutSeconds = 10;
    bool videoLinked = false;  // streaming thread only
    std::mutex mutex;          // the main loop's mute against the streaming thread's linking
    GstElement* volume = nullptr;
    bool muted = false;
};

namespace {

constexpr const char* NOT_PLAYED = "Trailer video not played: ";

// Once a process; a failure stays a failure.
bool GstReady() {
    static const bool ready = [] {
        GError* error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error) g_error_free(error);
        return ok;
    }();
    return ready;
}

// What went wrong, in words that hold no address: a GStreamer message may quote the URL.
std::string KindOf(const GError* error) {
    if (!error) return "the player failed";
    if (error->domain == GST_RESOURCE_ERROR) return "the stream could not be fetched";
    if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            case GST_STREAM_ERROR_WRONG_TYPE:
                return "no GStreamer plugin decodes its format";
            default:
                return "the stream is broken";
        }
    }
    if (error->domain == GST_CORE_ERROR &&
        error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return "no GStreamer plugin decodes its format";
    return "the player failed";
}

bool HasProperty(GstElement* element, const char* name) {
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

// The http(s) source: a silent server ends the trailer, and certificates are checked.
void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
    const auto* p = static_cast<const GstTrailerPlayer::Pipeline*>(data);
    if (HasProperty(source, "timeout"))
        g_object_set(source, "timeout", static_cast<guint>(p->timeoutSeconds), nullptr);
    if (HasProperty(source, "ssl-strict")) g_object_set(source, "ssl-strict", TRUE, nullptr);
    if (HasProperty(source, "user-agent")) g_object_set(source, "user-agent", "Tideline", nullptr);
}

// Sound: a branch of its own, made when the stream turns out to have sound. Without an audio
// sink element the sound is left out and the picture plays on.
void LinkAudio(GstTrailerPlayer::Pipeline& p, GstPad* pad) {
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* volume = gst_element_factory_make("volume", nullptr);
    GstElement* out = gst_element_factory_make(p.audioSink.c_str(), nullptr);
    if (!convert || !resample || !volume || !out) {
        for (GstElement* e : {convert, resample, volume, out})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        return;
    }
    std::lock_guard<std::mutex> guard(p.mutex);
    if (p.volume) {  // one sound stream is enough
        for (GstElement* e : {convert, resample, volume, out})
            gst_object_unref(gst_object_ref_sink(e));
        return;
    }
    g_object_set(volume, "mute", p.muted ? TRUE : FALSE, nullptr);
    gst_bin_add_many(GST_BIN(p.pipeline), convert, resample, volume, out, nullptr);
    gst_element_link_many(convert, resample, volume, out, nullptr);
    for (GstElement* e : {convert, resample, volume, out}) gst_element_sync_state_with_parent(e);
    GstPad* sinkPad = gst_element_get_static_pad(convert, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    p.volume = volume;
}

void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* p = static_cast<GstTrailerPlayer::Pipeline*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    if (!caps || gst_caps_is_empty(caps)) {
        if (caps) gst_caps_unref(caps);
        return;
    }
    const char* kind = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    if (g_str_has_prefix(kind, "video/") && !p->videoLinked) {
        GstPad* sinkPad = gst_element_get_static_pad(p->convert, "sink");
        p->videoLinked = gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
        gst_object_unref(sinkPad);
    } else if (g_str_has_prefix(kind, "audio/")) {
        LinkAudio(*p, pad);
    }
    gst_caps_unref(caps);
}

}  // namespace

GstTrailerPlayer::GstTrailerPlayer(GstTrailerOptions options) : options_(std::move(options)) {}

GstTrailerPlayer::~GstTrailerPlayer() {
    Teardown();
    if (alive_) g_object_remove_weak_pointer(G_OBJECT(alive_), &alive_);
}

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
    Part parts[] = {{"uridecodebin", nullptr}, {"videoconvert", nullptr},
                    {"videoscale", nullptr},   {"capsfilter", nullptr},
                    {"appsink", nullptr}};
    const char* missing = nullptr;
    for (Part& part : parts) {
        part.element = gst_element_factory_make(part.factory, nullptr);
        if (!part.element && !missing) missing = part.factory;
    }
    if (missing) {
        for (Part& part : parts)
            if (part.element) gst_object_unref(gst_object_ref_sink(part.element));
        Fail(std::string("GStreamer has no ") + missing + " element");
        return false;
    }
    GstElement* decode = parts[0].element;
    GstElement* filter = parts[3].element;
    GstElement* sink = parts[4].element;
    p->pipeline = gst_pipeline_new("trailer");
    p->convert = parts[1].element;
    p->sink = GST_APP_SINK(sink);

    g_object_set(decode, "uri", url_.c_str(), nullptr);
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGBA", "width",
                                        GST_TYPE_INT_RANGE, 1, options_.maxWidth, "height",
                                        GST_TYPE_INT_RANGE, 1, options_.maxHeight,
                                        "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // One picture waits at most: the main loop takes the newest, older ones are dropped.
    g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);

    gst_bin_add_many(GST_BIN(p->pipeline), decode, p->convert, parts[2].element, filter, sink,
                     nullptr);
    gst_element_link_many(p->convert, parts[2].element, filter, sink, nullptr);
    g_signal_connect(decode, "source-setup", G_CALLBACK(OnSourceSetup), p.get());
    g_signal_connect(decode, "pad-added", G_CALLBACK(OnPadAdded), p.get());
    p->bus = gst_element_get_bus(p->pipeline);
    alive_ = p->pipeline;
    g_object_add_weak_pointer(G_OBJECT(p->pipeline), &alive_);
    pipeline_ = std::move(p);
    if (gst_element_set_state(pipeline_->pipeline, GST_STATE_PLAYING) ==
        GST_STATE_CHANGE_FAILURE) {
        GstMessage* message = gst_bus_pop_filtered(pipeline_->bus, GST_MESSAGE_ERROR);
        GError* error = nullptr;
        if (message) gst_message_parse_error(message, &error, nullptr);
        const std::string kind = KindOf(error);
        if (error) g_error_free(error);
        if (message) gst_message_unref(message);
        Fail(kind);
        return false;
    }
    return true;
}

void GstTrailerPlayer::Teardown() {
    if (!pipeline_) return;
    // Joins the streaming threads, so no callback sees the pipeline after this.
    gst_element_set_state(pipeline_->pipeline, GST_STATE_NULL);
    {
        std::lock_guard<std::mutex> guard(pipeline_->mutex);
        pipeline_->volume = nullptr;
    }
    // Queued messages hold references to the elements that sent them.
    gst_bus_set_flushing(pipeline_->bus, TRUE);
    gst_object_unref(pipeline_->bus);
    gst_object_unref(pipeline_->pipeline);
    pipeline_.reset();
    std::vector<uint8_t>().swap(scratch_);
}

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

void GstTrailerPlayer::SetMuted(bool muted) {
    muted_ = muted;
    if (!pipeline_) return;
    std::lock_guard<std::mutex> guard(pipeline_->mutex);
    pipeline_->muted = muted;
    if (pipeline_->volume) g_object_set(pipeline_->volume, "mute", muted ? TRUE : FALSE, nullptr);
}

std::optional<bool> GstTrailerPlayer::AudioMuted() const {
    if (!pipeline_) return std::nullopt;
    std::lock_guard<std::mutex> guard(pipeline_->mutex);
    if (!pipeline_->volume) return std::nullopt;
    gboolean mute = FALSE;
    g_object_get(pipeline_->volume, "mute", &mute, nullptr);
    return mute != FALSE;
}

bool GstTrailerPlayer::Running() const { return alive_ != nullptr; }

void GstTrailerPlayer::Present(engine::DynamicTexture& screen) {
    if (!pipeline_) return;
    // Everything but the end and failures is dropped here, so the bus never grows.
    while (GstMessage* message = gst_bus_pop_filtered(
               pipeline_->bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
        const bool ended = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        GError* error = nullptr;
        if (!ended) gst_message_parse_error(message, &error, nullptr);
        const std::string kind = KindOf(error);
        if (error) g_error_free(error);
        gst_message_unref(message);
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
        if (seeking_) loopBySeek_ = false;
        gboolean seekable = FALSE;
        if (loopBySeek_) {
            GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
            if (gst_element_query(pipeline_->pipeline, query))
                gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
            gst_query_unref(query);
        }
        seeking_ =
            seekable && gst_element_seek_simple(
                            pipeline_->pipeline, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            0);
        if (!seeking_) {
            Restart();
            if (!pipeline_) {
                screen.Clear();
                return;
            }
        }
    }

    GstSample* sample = gst_app_sink_try_pull_sample(pipeline_->sink, 0);
    if (!sample) return;
    seeking_ = false;  // pictures from after the seek: it worked
    GstVideoInfo info;
    GstVideoFrame frame;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        const int width = GST_VIDEO_FRAME_WIDTH(&frame);
        const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        const auto* source = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const size_t row = static_cast<size_t>(width) * 4;
        scratch_.resize(row * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(scratch_.data() + row * static_cast<size_t>(y),
                        source + static_cast<size_t>(stride) * static_cast<size_t>(y), row);
        gst_video_frame_unmap(&frame);
        screen.Replace(width, height, scratch_);
    }
    gst_sample_unref(sample);
}

}  // namespace frontend
