#include <ZenopLib/Modules/AttachmentModule/ImageProcessingUtility.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Operations/Operation.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Queues/Timer.h>
#include <Platform/Core/Values/Uuid.h>
#include <Platform/Imaging/Animation.h>

namespace zenop {

using namespace platform;

namespace {

constexpr std::size_t concurrentFrames = 8;

/// Runs its work in its place on the queue.
class WorkOperation final : public Operation {
public:
    explicit WorkOperation(std::function<void()> work) : work_(std::move(work)) {}

    void start() override {
        Operation::start();
        work_();
        finish();
    }

private:
    std::function<void()> work_;
};

ImageProcessingError processingFailed(std::string description) {
    return {ImageProcessingErrorType::processingFailed, std::move(description)};
}

/// Bytes that are no GIF, and a GIF without a frame. A GIF whose frames are all broken or too large has frames, none
/// of which could be read: it goes on without them, to the final GIF that cannot be made of nothing.
std::optional<ImageProcessingError> splittingFailure(const Error& error) {
    if (error.domain() == imagingErrorDomain) {
        if (error.code() == std::to_underlying(ImagingFailure::unknownFormat)) {
            return processingFailed("Failed to convert gif data to image sequence");
        }
        if (error.code() == std::to_underlying(ImagingFailure::noFrame))
            return processingFailed("Empty image sequence");
        return std::nullopt;
    }
    return processingFailed("Failed to process gif data with error: " + error.description());
}

/// One GIF call: whichever of the time-out and the result comes first is the one the caller hears of.
struct GifCall {
    std::function<void(ImageProcessingResult)> completion;
    GifProcessing processing;
    std::vector<AnimationFrame> frames;

    std::atomic<bool> ended = false;
    Timer timeout;  // on the main queue

    std::mutex framesLock;
    std::map<std::size_t, Image> processedFrames;

    /// Kept until the final operation runs, which lets it go.
    std::shared_ptr<OperationQueue> frameQueue;

    /// True once: for the caller who may end the call.
    bool claim() { return !ended.exchange(true); }

    /// Delivers on the main queue, where the time-out lives and is ended first.
    static void deliverOnMain(const std::shared_ptr<GifCall>& call, ImageProcessingResult result) {
        Queue::main().post([call, result = std::move(result)]() mutable {
            call->timeout.cancel();
            call->completion(std::move(result));
        });
    }
};

void finishGif(const std::shared_ptr<GifCall>& call, std::optional<Path> file,
               std::optional<ImageProcessingError> error) {
    if (!call->claim()) return;
    if (!file) {
        GifCall::deliverOnMain(call, std::unexpected(std::move(*error)));
        return;
    }
    auto data = readFile(*file);
    if (!data) {
        Queue::main().post([call] { call->timeout.cancel(); });
        call->completion(
            std::unexpected(processingFailed("Failed to create gif data with error: " + data.error().description())));
        return;
    }
    const std::size_t maximum = call->processing.maximumSize;
    if (data->size() > maximum) {
        GifCall::deliverOnMain(
            call,
            std::unexpected(ImageProcessingError(
                ImageProcessingErrorType::tooLarge,
                fmt::format("Gif max size after conversion exited maxSize: {}, Gif size: {}", maximum, data->size()))));
        return;
    }
    GifCall::deliverOnMain(call, ProcessedImage(std::move(*data), ProcessedImageType::gif));
}

/// Writes the frames that came back, in their order, and hands the file on.
void writeGif(const std::shared_ptr<GifCall>& call, GifWriter& writer, const Path& file) {
    for (std::size_t index = 0; index < call->frames.size(); ++index) {
        std::unique_lock lock(call->framesLock);
        const auto frame = call->processedFrames.extract(index);
        lock.unlock();
        if (frame) writer.add(frame.mapped(), call->processing.frameDelay);
    }
    // A GIF without a frame is no result.
    if (writer.frameCount() > 0 && writer.finish(call->processing.loopCount)) {
        finishGif(call, file, std::nullopt);
    } else {
        finishGif(call, std::nullopt, processingFailed("Couldn't create the final gif"));
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

const ImageProcessingConfiguration& ImageProcessingConfiguration::image() {
    static const ImageProcessingConfiguration preset({1920, 1920}, 0.6);
    return preset;
}

const ImageProcessingConfiguration& ImageProcessingConfiguration::gif() {
    static const ImageProcessingConfiguration preset({220, 220}, 0.6);
    return preset;
}

std::optional<ProcessedImageType> processedImageTypeFromRawValue(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 1) return std::nullopt;
    return static_cast<ProcessedImageType>(rawValue);
}

std::optional<ImageProcessingErrorType> imageProcessingErrorTypeFromRawValue(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<ImageProcessingErrorType>(rawValue);
}

ProcessedImage ImageProcessingUtility::process(const Image& image,
                                               const ImageProcessingConfiguration& configuration) const {
    const auto [width, height] = image.size();
    const auto [maximumWidth, maximumHeight] = configuration.maximumImageSize();
    double resultWidth = width;
    double resultHeight = height;
    if (height > maximumHeight || width > maximumWidth) {
        const double aspect = width / height;
        const double maximumAspect = maximumWidth / maximumHeight;
        if (aspect < maximumAspect) {
            resultWidth = width * (maximumHeight / height);
            resultHeight = maximumHeight;
        } else if (aspect > maximumAspect) {
            resultWidth = maximumWidth;
            resultHeight = height * (maximumWidth / width);
        } else {
            resultWidth = maximumWidth;
            resultHeight = maximumHeight;
        }
    }

    // One pixel per point, and a very thin picture keeps at least one pixel on each side.
    const auto pixels = [](double points) {
        return std::isfinite(points) ? static_cast<int>(std::clamp(std::round(points), 1.0, 1e9)) : 1;
    };
    const int pixelsWide = pixels(resultWidth);
    const int pixelsHigh = pixels(resultHeight);
    const bool keepsPixels = pixelsWide == image.width() && pixelsHigh == image.height();
    const Image rendered = keepsPixels ? image : image.scaled(pixelsWide, pixelsHigh);
    auto jpeg = rendered.encodeJpeg(configuration.compressionLevel());
    return {jpeg ? std::move(*jpeg) : Bytes{}, ProcessedImageType::jpeg};
}

void ImageProcessingUtility::processGif(Bytes data, std::function<void(ImageProcessingResult)> completion) const {
    processGif(std::move(data), GifProcessing{}, std::move(completion));
}

void ImageProcessingUtility::processGif(Bytes data, const GifProcessing& processing,
                                        std::function<void(ImageProcessingResult)> completion) const {
    const auto call = std::make_shared<GifCall>();
    call->completion = std::move(completion);
    call->processing = processing;

    if (processing.timeout > Seconds(0)) {
        call->timeout = Timer::once(Queue::main(), processing.timeout, [weak = std::weak_ptr(call)] {
            const auto call = weak.lock();
            if (!call || !call->claim()) return;
            call->completion(
                std::unexpected(ImageProcessingError(ImageProcessingErrorType::timeout, "Image encoding timeout")));
        });
    }

    // Only the records are read here, so that the call returns at once; the frames' pixels are read on the queue.
    if (const auto checked = checkAnimation(data); !checked) {
        if (auto failure = splittingFailure(checked.error())) {
            if (!call->claim()) return;
            if (Queue::main().isCurrent()) {
                call->timeout.cancel();
            } else {
                Queue::main().post([call] { call->timeout.cancel(); });
            }
            call->completion(std::unexpected(std::move(*failure)));
            return;
        }
    }

    const Path file = Directories::path(Directory::temporary) / (Uuid::random().toString() + ".gif");
    auto created = GifWriter::create(file);
    if (!created) {
        finishGif(call, std::nullopt, processingFailed("Couldn't create CGImageDestination for the gif"));
        return;
    }
    auto writer = std::make_shared<GifWriter>(std::move(*created));

    // Held here too: the final operation lets the call's hold go, perhaps before the last `addOperation` returned.
    const auto frameQueue = std::make_shared<OperationQueue>("ImageProcessingUtility.gifFrames", concurrentFrames);
    call->frameQueue = frameQueue;
    frameQueue->addOperation(std::make_shared<WorkOperation>([call, writer, file, data = std::move(data)] {
        // Each frame is drawn over those before it, so they are read in turn; a GIF of which none can be read goes
        // on without frames.
        if (auto animation = decodeAnimation(data)) call->frames = std::move(animation->frames);
        const auto final = std::make_shared<WorkOperation>([call, writer, file] {
            const auto queue = std::move(call->frameQueue);
            writeGif(call, *writer, file);
        });
        std::vector<std::shared_ptr<Operation>> frameOperations;
        for (std::size_t index = 0; index < call->frames.size(); ++index) {
            auto operation = std::make_shared<WorkOperation>([call, index] {
                const ProcessedImage jpeg =
                    ImageProcessingUtility().process(call->frames[index].image, call->processing.configuration);
                if (auto decoded = Image::decode(jpeg.data())) {
                    const std::lock_guard lock(call->framesLock);
                    call->processedFrames.emplace(index, std::move(*decoded));
                }
            });
            final->addDependency(operation);
            frameOperations.push_back(std::move(operation));
        }
        // The final operation holds the queue, which this operation runs on, until it runs itself.
        const std::shared_ptr<OperationQueue> queue = call->frameQueue;
        for (auto& operation : frameOperations) {
            queue->addOperation(std::move(operation));
        }
        queue->addOperation(final);
    }));
}

}  // namespace zenop
