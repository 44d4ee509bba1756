// The logo image, served beside the page.
export const LOGO_SRC = 'quillora_img.png';

// The logo as the Conversation item's navigation icon: decorative, so no alt text.
export function QuilloraIcon() {
  return <img src={LOGO_SRC} alt="" width={18} height={18} />;
}
