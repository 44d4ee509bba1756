// The logo image, served beside the page, and its small copy: the page never draws the logo
// larger than 80 pixels, so the browser takes the copy (160 pixels, enough for a display of
// double density) instead of decoding the 1024-pixel image and scaling it down every frame.
const LOGO_SRC = 'quillora_img.png';
const LOGO_SOURCES = 'quillora_img_160.png 160w, quillora_img.png 1024w';

// The logo at `size` CSS pixels square; `image` are the img element's other attributes.
export function LogoImage({ size, ...image }) {
  return <img src={LOGO_SRC} srcSet={LOGO_SOURCES} sizes={`${size}px`} width={size} height={size} {...image} />;
}

// The logo as the Conversation item's navigation icon: decorative, so no alt text.
export function QuilloraIcon() {
  return <LogoImage size={18} alt="" />;
}
